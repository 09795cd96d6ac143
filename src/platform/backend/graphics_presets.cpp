/*
 * Turns a quality into renderer options: the player's choice, or else the machine's default, picks
 * a preset, and the player's own render scale then replaces the preset's.
 */
#include "platform/backend/graphics_presets.hpp"

#include <algorithm>

namespace platform::backend {

RendererOptions presetOptions(GraphicsQuality quality) {
    switch (quality) {
        case GraphicsQuality::Low:
            return {.smoothEdges = true, .shadowMapSize = 512, .renderScale = 0.6f};
        case GraphicsQuality::Medium:
            return {.smoothEdges = true, .shadowMapSize = 1024, .renderScale = 0.75f};
        case GraphicsQuality::High:
            // High shares the return below, which also answers for a value outside the enum.
            break;
    }
    return {.smoothEdges = true, .shadowMapSize = 1024, .renderScale = 1.0f};
}

GraphicsQuality defaultQualityFor(std::string_view glRenderer) {
    const bool software = glRenderer.find("llvmpipe") != std::string_view::npos ||
                          glRenderer.find("softpipe") != std::string_view::npos;
    return software ? GraphicsQuality::Low : GraphicsQuality::High;
}

// Only the player's scale is clamped: 1.5 becomes 1.0, while a preset's passes unchanged.
RendererOptions optionsFor(const GraphicsMode& mode, GraphicsQuality machineDefault) {
    RendererOptions options = presetOptions(mode.quality.value_or(machineDefault));
    if (mode.renderScale)
        options.renderScale = std::clamp(*mode.renderScale, kMinRenderScale, 1.0f);
    return options;
}

}  // namespace platform::backend
