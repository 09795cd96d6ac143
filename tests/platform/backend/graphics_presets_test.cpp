// What each graphics quality draws and where a machine starts: a software rasteriser starts low,
// a real GPU high; the player's render scale wins over the preset's, within its range.

#include <gmock/gmock.h>

#include "platform/backend/graphics_presets.hpp"

namespace {

using platform::GraphicsMode;
using platform::GraphicsQuality;
using platform::backend::defaultQualityFor;
using platform::backend::optionsFor;
using platform::backend::presetOptions;

// The AMD case carries "LLVM" in its name yet expects High, so a match on that word alone would
// wrongly send a real GPU to Low.
TEST(GraphicsPresets, ASoftwareRasteriserStartsLowAndARealGpuHigh) {
    const std::pair<const char*, GraphicsQuality> renderers[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", GraphicsQuality::Low},
        {"softpipe", GraphicsQuality::Low},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", GraphicsQuality::High},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", GraphicsQuality::High},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", GraphicsQuality::High},
        {"", GraphicsQuality::High},
    };
    for (const auto& [name, quality] : renderers) {
        SCOPED_TRACE(name);
        EXPECT_EQ(defaultQualityFor(name), quality);
    }
}

TEST(GraphicsPresets, EachStepUpDrawsAtLeastAsMuch) {
    const auto low = presetOptions(GraphicsQuality::Low);
    const auto medium = presetOptions(GraphicsQuality::Medium);
    const auto high = presetOptions(GraphicsQuality::High);
    // The scale must rise strictly from step to step, while the shadow map checks below let
    // neighbouring presets share a size.
    EXPECT_LT(low.renderScale, medium.renderScale);
    EXPECT_LT(medium.renderScale, high.renderScale);
    EXPECT_FLOAT_EQ(high.renderScale, 1.0f) << "high is the full look";
    EXPECT_LE(low.shadowMapSize, medium.shadowMapSize);
    EXPECT_LE(medium.shadowMapSize, high.shadowMapSize);
    // Together with the two checks above, a positive size for low means medium and high are
    // positive too.
    EXPECT_GT(low.shadowMapSize, 0) << "every preset keeps the sun's shadow";
}

TEST(GraphicsPresets, ThePlayersScaleWinsWithinItsRangeAndAutoTakesTheMachines) {
    struct Case {
        const char* what;
        GraphicsMode mode;
        GraphicsQuality machine;
        float scale;
        int shadowMap;
    };
    // Expectations that follow the low preset are read from it, so retuning low needs no edit
    // here. The 1024 in the table is a literal: it pins the high preset's shadow map and must
    // change with it.
    const auto low = presetOptions(GraphicsQuality::Low);
    const Case cases[] = {
        {"all auto on a software rasteriser",
         {},
         GraphicsQuality::Low,
         low.renderScale,
         low.shadowMapSize},
        {"high asked for there",
         {.quality = GraphicsQuality::High},
         GraphicsQuality::Low,
         1.0f,
         1024},
        {"a scale of its own",
         {.renderScale = 0.8f},
         GraphicsQuality::Low,
         0.8f,
         low.shadowMapSize},
        {"a scale below the least", {.renderScale = 0.1f}, GraphicsQuality::High, 0.5f, 1024},
        {"a scale above the whole", {.renderScale = 3.0f}, GraphicsQuality::High, 1.0f, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The mode's quality, when set, replaces the machine's, and its scale then replaces the
        // preset's. The scale is held to 0.5 to 1.0, so 0.1 gives 0.5 and 3.0 gives 1.0. With 0.8
        // on a low machine only the scale changes and the shadow map stays low's.
        const auto options = optionsFor(c.mode, c.machine);
        EXPECT_FLOAT_EQ(options.renderScale, c.scale);
        EXPECT_EQ(options.shadowMapSize, c.shadowMap);
    }
}

}  // namespace
