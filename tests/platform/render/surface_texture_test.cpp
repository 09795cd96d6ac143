// The surfaces' pictures: each tiles without a seam, averages out to the colour the scene gives
// the surface, and is the same on every run.

#include <gmock/gmock.h>

#include <cmath>

#include "platform/render/surface_texture.hpp"

namespace {

using platform::Surface;
using platform::Texture;

float luminance(const Texture& t, int x, int y) {
    const glm::vec4 c = t.at(x, y);
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;  // the texels are linear
}

/// The mean change in brightness from one column to the next: across the tile's wrap (the
/// last column to the first) and between neighbours inside it.
struct Steps {
    double acrossWrap = 0.0, inside = 0.0;
};
Steps columnSteps(const Texture& t) {
    Steps s;
    for (int y = 0; y < t.height; ++y) {
        s.acrossWrap += std::abs(luminance(t, t.width - 1, y) - luminance(t, 0, y));
        for (int x = 1; x < t.width; ++x)
            s.inside += std::abs(luminance(t, x, y) - luminance(t, x - 1, y)) / (t.width - 1);
    }
    return s;
}

/// The texture turned a quarter, so rows can be checked as columns.
Texture turned(const Texture& t) {
    Texture out = Texture::filled(t.height, t.width, glm::vec4(0.0f));
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) out.set(y, x, t.at(x, y));
    return out;
}

const Surface kPictured[] = {
    Surface::Dirt,   Surface::Grass,   Surface::Rock,     Surface::Sand,
    Surface::Mud,    Surface::Snow,    Surface::Wood,     Surface::Metal,
    Surface::Rust,   Surface::Asphalt, Surface::Concrete, Surface::Brick,
    Surface::Rubber, Surface::Paint,   Surface::Cloth,    Surface::Glass,
};

TEST(SurfaceTexture, EveryPictureTilesWithoutASeamAndAveragesToTheSurfacesColour) {
    for (Surface s : kPictured) {
        SCOPED_TRACE(std::string(platform::surfaceName(s)));
        const Texture t = platform::surfaceTexture(s, 64);
        ASSERT_TRUE(t.valid());
        ASSERT_EQ(t.width, 64);
        for (const Texture& way : {t, turned(t)}) {
            const Steps steps = columnSteps(way);
            // A seam is a step far bigger than the picture's own from texel to texel.
            EXPECT_LE(steps.acrossWrap, steps.inside * 2.5 + way.height * 0.004);
        }
        double mean = 0.0;
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x) mean += luminance(t, x, y) * 2.0;
        EXPECT_NEAR(mean / (t.width * t.height), 1.0, 0.03) << "the multiplier averages 1";
    }
}

TEST(SurfaceTexture, IsTheSameOnEveryRunAndAtEverySizeAskedFor) {
    for (Surface s : {Surface::Dirt, Surface::Brick}) {
        EXPECT_EQ(platform::surfaceTexture(s, 32).rgba, platform::surfaceTexture(s, 32).rgba);
        EXPECT_EQ(platform::surfaceTexture(s, 128).width, 128);
    }
    EXPECT_EQ(platform::cloudTexture(32).rgba, platform::cloudTexture(32).rgba);
}

TEST(SurfaceTexture, CloudsTileAndRangeFromClearToThick) {
    const Texture clouds = platform::cloudTexture(64);
    float low = 1.0f, high = 0.0f;
    for (int y = 0; y < clouds.height; ++y)
        for (int x = 0; x < clouds.width; ++x) {
            low = std::min(low, clouds.at(x, y).r);
            high = std::max(high, clouds.at(x, y).r);
        }
    EXPECT_LT(low, 0.35f);
    EXPECT_GT(high, 0.65f);
    const Steps steps = columnSteps(clouds);
    EXPECT_LE(steps.acrossWrap, steps.inside * 2.5);
}

}  // namespace
