// The splash's wheel emblem: a tyre round a coloured rim, spokes to the hub, and clear between
// the spokes and outside the wheel, so the card shows through.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "scenes/splash_logo.hpp"

namespace {

// Draws the emblem once at 200 pixels and samples single pixels given by their distance and angle
// from the centre. Each sample is matched to one of four looks: alpha tells clear ground from
// drawn parts, and the colour tells tyre, rim and spoke apart. The hub is expected in the rim's
// colour, so it shares the rim's check.
TEST(SplashLogo, WheelEmblemHasTyreRimSpokesAndHubOnAClearGround) {
    const glm::vec4 rim{0.9f, 0.5f, 0.1f, 1.0f};
    const platform::Texture t = game::wheelEmblem(200, rim);
    ASSERT_TRUE(t.valid());
    ASSERT_EQ(t.width, 200);
    enum class Looks { Clear, Tyre, Rim, Spoke };
    struct Case {
        const char* what;
        float radius, degrees;  // from the centre
        Looks looks;
    };
    for (const Case& c :
         {Case{"outside the wheel, in a corner", 138.0f, 45.0f, Looks::Clear},
          Case{"the tyre", 86.0f, 100.0f, Looks::Tyre}, Case{"the rim", 75.0f, 200.0f, Looks::Rim},
          Case{"a spoke", 40.0f, 0.0f, Looks::Spoke},
          Case{"between two spokes", 45.0f, 15.0f, Looks::Clear},
          Case{"the hub", 10.0f, 0.0f, Looks::Rim}}) {
        SCOPED_TRACE(c.what);
        const float a = c.degrees * std::numbers::pi_v<float> / 180.0f;
        // The centre is at 100, 100. The corner sample shows the reach: 138 * cos 45° is about
        // 97.6, which gives pixel 197, still inside the picture.
        const int x = static_cast<int>(100.0f + c.radius * std::cos(a));
        const int y = static_cast<int>(100.0f + c.radius * std::sin(a));
        const glm::vec4 p = t.at(x, y);
        switch (c.looks) {
            case Looks::Clear:
                EXPECT_LT(p.a, 0.05f);
                break;
            case Looks::Tyre:
                EXPECT_GT(p.a, 0.95f);
                EXPECT_LT(p.r, 0.2f) << "a dark tyre";
                break;
            case Looks::Rim:
                EXPECT_GT(p.a, 0.95f);
                EXPECT_NEAR(p.r, rim.r, 0.02f);
                EXPECT_NEAR(p.g, rim.g, 0.02f);
                break;
            case Looks::Spoke:
                EXPECT_GT(p.a, 0.95f);
                // The rim's green is 0.5, so a value over 0.7 cannot be the rim's colour.
                EXPECT_GT(p.g, 0.7f) << "a bright spoke";
                break;
        }
    }
}

}  // namespace
