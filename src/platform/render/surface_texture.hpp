#pragma once
// The pictures the renderer puts on each surface, made at start-up from noise (no image files):
// pebbly dirt, blades of grass, layered rock, rippled sand, wet mud, planks with grain, brushed
// metal, blotchy rust, speckled asphalt, concrete with its pits, bricks in their courses, and so
// on. Each tiles seamlessly in both directions.
//
// A texel's colour multiplies the colour the scene gives the surface: the texture stores half the
// multiplier, linear (so up to twice as bright as the given colour), and over the whole picture
// it averages out to the given colour. Linear bytes are plenty for a multiplier near a half, and
// a software rasteriser reads them without turning every texel it samples from sRGB. Alpha says how
// glossy the spot is (0 matt, 1 as shiny as the surface gets). No GL here.

#include "platform/render/surface.hpp"
#include "platform/render/texture.hpp"

namespace platform {

/// How a surface catches the light, besides its picture.
struct SurfaceFinish {
    float metresPerTile = 2.0f;  // how much of the surface one copy of the picture covers
    float specular = 0.0f;       // the strength of the sun's highlight (0: matt)
    float shininess = 16.0f;     // how tight the highlight is
};

/// The finish of `surface`; Plain is matt and has no picture.
SurfaceFinish surfaceFinish(Surface surface);

/// The picture of `surface` (not Plain), `size` x `size` texels, `size` a power of two from 16
/// to 128. The same every time. The first call pays for the noise all pictures share.
Texture surfaceTexture(Surface surface, int size = 128);

/// A soft, tiling field of cloud for the sky: the red channel is the cloud's density (0 to 1).
Texture cloudTexture(int size = 256);

}  // namespace platform
