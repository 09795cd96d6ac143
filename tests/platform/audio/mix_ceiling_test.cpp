// The mix's ceiling: one gain over every sound that keeps their sum under it, counting a
// lowered sound at its old level until the mixer's fade to the new one is surely over.

#include <gtest/gtest.h>

#include "platform/audio/mix_ceiling.hpp"

namespace {

using platform::MixCeiling;
constexpr float kCeiling = 0.89f;
constexpr std::uint64_t kFade = 1000;

TEST(MixCeiling, QuietMixesPassAndLoudOnesAreScaledToTheCeiling) {
    struct Case {
        const char* what;
        std::vector<MixCeiling::Sound> sounds;
        float gain;
    };
    const Case cases[] = {
        {"nothing", {}, 1.0f},
        {"under the ceiling together", {{1, 0.4f}, {2, 0.45f}}, 1.0f},
        {"twice the ceiling together", {{1, 0.89f}, {2, 0.89f}}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MixCeiling ceiling(kCeiling, kFade);  // each from silence: nothing is fading
        EXPECT_NEAR(ceiling.gainFor(c.sounds, 0), c.gain, 1e-4f);
    }
}

TEST(MixCeiling, ASoundStartingOverALoudOneLeavesRoomForItsFade) {
    MixCeiling ceiling(kCeiling, kFade);
    ASSERT_FLOAT_EQ(ceiling.gainFor({{1, 0.6f}}, 0), 1.0f);  // the engine, alone, at 0.6
    // A crash as loud as the ceiling starts: the engine is still at 0.6 while its gain fades
    // down, so the crash starts with what is left, and together they never pass the ceiling.
    const float during = ceiling.gainFor({{1, 0.6f}, {2, 0.89f}}, 100);
    EXPECT_LE(0.6f + 0.89f * during, kCeiling + 1e-5f);
    EXPECT_GT(during, 0.0f);
    // Still in the window: the engine counts at the highest it was given in it.
    const float later = ceiling.gainFor({{1, 0.6f}, {2, 0.89f}}, 900);
    EXPECT_LE(0.6f + 0.89f * later, kCeiling + 1e-5f);
    // Once the fade is surely over, both are held to the ceiling by one gain.
    EXPECT_NEAR(ceiling.gainFor({{1, 0.6f}, {2, 0.89f}}, 2500), kCeiling / 1.49f, 1e-3f);
    // And when the crash is over the engine comes back to full.
    EXPECT_FLOAT_EQ(ceiling.gainFor({{1, 0.6f}}, 2600), 1.0f);
}

TEST(MixCeiling, SoundsStartingInTheSameMomentShareTheRoomInsteadOfSilencingTheMix) {
    MixCeiling ceiling(kCeiling, kFade);
    ASSERT_FLOAT_EQ(ceiling.gainFor({{1, 0.2f}}, 0), 1.0f);
    // A crash's three sounds start one after the other in one frame: nothing was mixed between,
    // so each call replaces the last, and the gain is what all of them need together.
    ceiling.gainFor({{1, 0.2f}, {2, 0.6f}}, 500);
    ceiling.gainFor({{1, 0.2f}, {2, 0.6f}, {3, 0.6f}}, 500);
    const float all = ceiling.gainFor({{1, 0.2f}, {2, 0.6f}, {3, 0.6f}, {4, 0.5f}}, 500);
    EXPECT_NEAR(0.2f + 1.7f * all, kCeiling, 1e-3f) << "the engine at its old level, the rest fit";
}

}  // namespace
