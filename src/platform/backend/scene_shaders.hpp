#pragma once
// The 3D pass's shader sources, in the subset GLSL 3.30 core and GLSL ES 3.00 share (the
// version and precision lines come from linkProgram).
//
// Colours: the scene's colours (meshes, sky, fog) are sRGB as people pick them and are turned
// linear before any light falls on them; light and ambient are linear intensities. Lighting is
// done in linear light, the result turned back to sRGB, then the fog and the screen veil (both
// in sRGB, as the panels over the scene are blended) go on top.

namespace platform::backend::shaders {

/// What every fragment shader shares: the light, fog, veil and the sRGB conversions.
extern const char* const kCommon;

/// Meshes: instanced, lit, textured by surface, shadowed. The backdrop draws with it too.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;

/// Depth only, from the sun: what casts a shadow.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;

/// The sky behind everything: the gradient, the sun and the clouds.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

/// Particles: round quads facing the camera.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;

/// Attribute locations of the mesh and shadow programs.
enum Attribute : unsigned {
    kPosition = 0,
    kNormal = 1,
    kUv = 2,
    kVertexColor = 3,
    kVertexSurface = 4,
    kModel0 = 5,   // to 8
    kNormal0 = 9,  // to 11
    kColor = 12,
    kSurface = 13,
};

/// How many surfaces the finish table of the mesh shader holds (Plain and the pictured ones).
inline constexpr int kSurfaceCount = 17;

}  // namespace platform::backend::shaders
