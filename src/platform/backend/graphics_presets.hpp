#pragma once
// What each graphics quality draws, and the quality a machine starts at. A software rasteriser
// (Mesa's llvmpipe or softpipe) shades every pixel on the CPU, so its presets draw the 3D at
// fewer pixels and spend less on each; a real GPU starts at high, the full look.
//
//   high    the 3D at the window's size, edges smoothed, the sun's shadow map 1024 texels a side
//   medium  the 3D at 0.75 of the window's width and height, smoothed and sharpened, scaled up;
//           the same shadows
//   low     the 3D at 0.6, smoothed and sharpened, scaled up; a shadow map of 512 texels
//
// The widgets and text are always drawn at the window's size. Plain math: no GL here.

#include <string_view>

#include "platform/backend/scene_renderer.hpp"
#include "platform/core/application.hpp"

namespace platform::backend {

/// What `quality` draws.
RendererOptions presetOptions(GraphicsQuality quality);

/// The quality a machine whose GL names its renderer `glRenderer` starts at.
GraphicsQuality defaultQualityFor(std::string_view glRenderer);

/// What the player's `mode` draws on a machine that starts at `machineDefault`: the preset's
/// options, with the player's render scale when one is set.
RendererOptions optionsFor(const GraphicsMode& mode, GraphicsQuality machineDefault);

}  // namespace platform::backend
