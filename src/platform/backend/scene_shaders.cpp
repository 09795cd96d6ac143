/*
 * GLSL sources for the scene's draws, held as strings in vertex and fragment pairs: meshes, the
 * sun's depth pass, sky and particles. The mesh and particle vertex stages turn instance colours
 * linear, the fragment stages add light in linear space, and the result goes through toSrgb, then
 * fog where it applies, then the veil. No string carries a #version line, so that line has to come
 * first, followed by the variant defines and, for the mesh, sky and particle fragment stages,
 * kCommon. A uniform declared in both stages of a program is one uniform, so its type must match
 * in both.
 */
#include "platform/backend/scene_shaders.hpp"

namespace platform::backend::shaders {

// Goes ahead of the fragment sources that call these helpers, but not ahead of kMeshVertex, which
// declares uLightDirection and uAmbient itself. The order of calls matters: fogged() mixes with an
// sRGB colour, so it takes toSrgb()'s result, and veiled() comes last because the panels cover the
// fog too. The polynomial's factors add up to 1, so full white stays white. With fog from 100 to
// 300, uFog is (100, 0.005), and a point at 200 keeps half its colour. A veil of (0, 0, 0, 1)
// changes nothing.
const char* const kCommon = R"(
uniform vec3 uLightDirection;  // the sun shines along this
uniform vec3 uLightColor;      // linear
uniform vec3 uAmbient;         // linear
uniform vec3 uFogColor;        // sRGB
uniform vec2 uFog;             // start, 1 / (end - start)
uniform vec4 uVeil;            // the full-screen panels over the scene: colour * w + xyz
// c^(1/2.2) as a polynomial in sqrt(c), within 0.9 of a byte: a software rasteriser pays for
// pow() in every pixel of every surface, and sqrt is one instruction.
vec3 toSrgb(vec3 c) {
    vec3 s = sqrt(clamp(c, 0.0, 1.0));
    return s * (1.2848238 + s * (-0.7493869 + s * (0.7818713 + s * -0.3173081)));
}
vec3 fogged(vec3 color, float distance) {
    float visible = clamp(1.0 - (distance - uFog.x) * uFog.y, 0.0, 1.0);
    return mix(uFogColor, color, visible);
}
vec3 veiled(vec3 color) { return color * uVeil.w + uVeil.xyz; }
)";

// Per vertex what can be: the sun's share of light by the face's turn to it and the sky's
// ambient. A software rasteriser interpolates every varying and runs every line of the fragment
// shader in every pixel, so the pixels get only what changes across a face: the shadow, the
// picture, the highlight and the fog (a distance is only right from an interpolated vector).
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec3 aColor;
layout(location = 4) in float aSurface;
layout(location = 5) in vec4 iModel0;
layout(location = 6) in vec4 iModel1;
layout(location = 7) in vec4 iModel2;
layout(location = 8) in vec4 iModel3;
layout(location = 9) in vec3 iNormal0;
layout(location = 10) in vec3 iNormal1;
layout(location = 11) in vec3 iNormal2;
layout(location = 12) in vec4 iColor;
layout(location = 13) in float iSurface;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform mat4 uShadowMatrix;
uniform vec3 uLightDirection;
uniform vec3 uAmbient;
uniform float uMeshUv;     // 1: the mesh's own texture coordinates; 0: projected on its faces
out vec4 vColor;
out vec4 vLight;           // the ambient light, and the face's turn to the sun (0 to 1)
out vec3 vFromCamera;
#ifdef SUN_SHADOW
out vec3 vShadow;
#endif
#ifdef SURFACES
out vec3 vNormal;
out vec3 vPicture;         // where the picture is read: the point in the object's frame, metres
flat out int vAxis;        // which two of vPicture's axes: the triangle's main one left out
flat out int vLayer;       // the surface's picture, -1 for none
#endif
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    vColor = vec4(pow(max(iColor.rgb * aColor, vec3(0.0)), vec3(2.2)), iColor.a);
    vFromCamera = world.xyz - uCameraPosition;
    vLight = vec4(uAmbient * (1.0 + 0.25 * n.y), max(dot(n, -uLightDirection), 0.0));
#ifdef SUN_SHADOW
    vShadow = (uShadowMatrix * world).xyz;
#endif
#ifdef SURFACES
    vNormal = n;
    // Projected along the face's main axis, in the object's own frame: the picture keeps its
    // scale and sits still on a moving object. The triangle's last vertex picks the axis for all
    // of it, so no triangle smears two projections into one another.
    vec3 a = abs(aNormal);
    vAxis = uMeshUv > 0.5 ? 2 : (a.x > max(a.y, a.z) ? 0 : (a.y > a.z ? 1 : 2));
    vPicture = uMeshUv > 0.5
        ? vec3(aUv, 0.0)
        : aPosition * vec3(length(iModel0.xyz), length(iModel1.xyz), length(iModel2.xyz));
    float surface = aSurface >= 0.0 ? aSurface : iSurface;
    vLayer = int(surface + 0.5) - 1;
#endif
    gl_Position = uViewProjection * world;
}
)";

const char* const kMeshFragment = R"(
uniform sampler2DArray uSurfaces;
uniform sampler2DShadow uShadowMap;
uniform vec4 uFinish[17];  // per surface: 1 / metres a picture covers, highlight, tightness
uniform vec3 uShadow;      // on (0 or 1), one texel of the map (unread), one texel's depth
uniform float uHaze;       // FAR: hazed into the fog by this much whatever the distance
in vec4 vColor;
in vec4 vLight;
in vec3 vFromCamera;
#ifdef SUN_SHADOW
in vec3 vShadow;
#endif
#ifdef SURFACES
in vec3 vNormal;
in vec3 vPicture;
flat in int vAxis;
flat in int vLayer;
#endif
out vec4 fragColor;

// The share of the sun reaching this point: one tap of the map, which the sampler compares at
// its four nearest texels and blends by distance, so the edge ramps over a texel; full sun
// outside the map, fading towards its rim. Four taps half a texel apart widened the ramp to two
// texels, which at the map's size in the view nobody could tell, for a tenth of the frame's
// shading on a software rasteriser.
#ifdef SUN_SHADOW
float sunlight(float slope) {
    if (uShadow.x < 0.5) return 1.0;
    vec3 p = vShadow;
    vec2 rim = abs(p.xy - 0.5);
    if (max(rim.x, rim.y) > 0.5 || p.z > 1.0) return 1.0;
    // Steep to the sun, a texel spans more depth: the bias grows with the slope's tangent.
    float tangent = sqrt(max(1.0 - slope * slope, 0.0)) / max(slope, 0.05);
    float bias = uShadow.z * (1.0 + min(tangent, 4.0));
    float d = p.z - bias;
    float lit = texture(uShadowMap, vec3(p.xy, d));
    float edge = smoothstep(0.42, 0.5, max(rim.x, rim.y));
    return mix(lit, 1.0, edge);
}
#endif

void main() {
    vec3 albedo = vColor.rgb;
    float facing = vLight.w;
#ifdef SUN_SHADOW
    float sun = facing > 0.0 ? facing * sunlight(facing) : 0.0;
#else
    float sun = facing;
#endif
#ifdef SURFACES
    vec4 finish = uFinish[0];
    float gloss = 1.0;
    if (vLayer >= 0) {
        finish = uFinish[vLayer + 1];
        vec2 at = vPicture.xz;
        vec4 picture = texture(uSurfaces, vec3(at * finish.x, float(vLayer)));
        albedo *= picture.rgb * 2.0;
        gloss = picture.a;
    }
#endif
    vec3 lit = albedo * (vLight.rgb + uLightColor * sun);
#ifdef SURFACES
    if (finish.y > 0.0 && sun > 0.0) {
        vec3 n = normalize(vNormal);
        vec3 halfway = normalize(-uLightDirection - normalize(vFromCamera));
        // The highlight's falloff, x^k, as x / (k - k x + x): the same peak and width for a
        // division instead of pow's logarithm and exponential in every pixel.
        float x = max(dot(n, halfway), 0.0);
        float highlight = x / (finish.z - finish.z * x + x);
        lit += uLightColor * (finish.y * gloss * highlight * sun);
    }
#endif
    vec3 color = toSrgb(lit);
#ifdef FAR
    color = mix(uFogColor, color, 1.0 - uHaze);
#else
    color = fogged(color, length(vFromCamera));
#endif
    fragColor = vec4(veiled(color), vColor.a);
}
)";

// Reads position and model matrix from the same locations as kMeshVertex, so one vertex array can
// serve both passes. uViewProjection is the sun's here. The mesh shader reads its shadow position
// without dividing by w, so this projection has to be orthographic, and uShadowMatrix must be the
// same transform moved into the 0 to 1 range.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 5) in vec4 iModel0;
layout(location = 6) in vec4 iModel1;
layout(location = 7) in vec4 iModel2;
layout(location = 8) in vec4 iModel3;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
}
)";

// Depth is written by the rasteriser without any output here. Nothing is discarded, so a mesh
// drawn in this pass casts its whole outline whatever its alpha.
const char* const kShadowFragment = R"(
void main() {}
)";

// The depth comes out at exactly 1, so the depth test must let equal values pass, or the sky
// vanishes where the buffer still holds its cleared 1. The ray is left unnormalised because it is
// its straight interpolation across the triangle that gives the right direction in each pixel.
const char* const kSkyVertex = R"(
layout(location = 0) in vec2 aCorner;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec3 vRay;
void main() {
    vec4 far = uInverseViewProjection * vec4(aCorner, 1.0, 1.0);
    vRay = far.xyz / far.w - uCameraPosition;
    gl_Position = vec4(aCorner, 1.0, 1.0);  // on the far plane, behind everything drawn
}
)";

// Works in linear light until the last line and takes no fog. The squarings build towardSun^12 for
// the wide glow and towardSun^300 for the tight one. The 0.12 added to d.y keeps the cloud
// coordinates finite at the horizon, where they still pass 1, so the cloud texture has to repeat.
// A cover of 0.4 sets the threshold to 0.6, and density then rises over noise from 0.52 to 0.82.
// The disc's edge softens between about 1.3 and 1.7 degrees from the sun's centre.
const char* const kSkyFragment = R"(
uniform sampler2D uClouds;
uniform vec3 uSkyHorizon;  // linear
uniform vec3 uSkyTop;      // linear
uniform vec3 uGround;      // linear: what the haze below the horizon looks like
uniform float uCloudCover;
in vec3 vRay;
out vec4 fragColor;
void main() {
    vec3 d = normalize(vRay);
    vec3 sky = mix(uSkyHorizon, uSkyTop, sqrt(clamp(d.y, 0.0, 1.0)));
    sky = mix(sky, uGround, smoothstep(0.0, -0.2, d.y));
    float towardSun = max(dot(d, -uLightDirection), 0.0);
    // The glow's powers by squaring: pow() costs a logarithm and an exponential a pixel.
    float p4 = towardSun * towardSun;
    p4 *= p4;
    float p8 = p4 * p4;
    float p32 = p8 * p8;
    p32 *= p32;
    float p256 = p32 * p32;
    p256 *= p256;
    p256 *= p256;
    vec3 sunColor = uLightColor;
    sky += sunColor * (p8 * p4 * 0.1 + p256 * p32 * p8 * p4 * 0.6);
    if (uCloudCover > 0.0 && d.y > 0.0) {
        vec2 at = d.xz / (d.y + 0.12) * 0.22;
        float n = texture(uClouds, at).r * 0.65 + texture(uClouds, at * 2.9 + 0.37).r * 0.35;
        float threshold = 1.0 - uCloudCover;
        float density = smoothstep(threshold - 0.08, threshold + 0.22, n) * smoothstep(0.0, 0.12, d.y);
        vec3 cloud = (uAmbient * 0.9 + sunColor * 0.55) * mix(0.72, 1.0, n);
        cloud += sunColor * p8 * 0.3;  // bright where the sun is behind
        sky = mix(sky, cloud, density * 0.92);
    }
    // The sun's disc goes over the clouds, as it burns through thin ones.
    sky += sunColor * smoothstep(0.99955, 0.99975, towardSun) * 4.0;
    fragColor = vec4(veiled(toSrgb(sky)), 1.0);
}
)";

// Spans a quad facing the camera from uRight and uUp, which must be unit vectors for the size to
// hold. Corners run to 0.5 either way, matching the disc in the fragment stage, so a size of 2
// reaches 1 to each side. Negative colours are cut to zero because pow() is undefined for them.
const char* const kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
out float vDistance;
void main() {
    vec3 world = iPositionSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iPositionSize.w;
    vCorner = aCorner;
    vColor = vec4(pow(max(iColor.rgb, vec3(0.0)), vec3(2.2)), iColor.a);
    vDistance = length(world - uCameraPosition);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Opacity falls from full at radius 0.3 to half at 0.4 and none at 0.5; the quad's corners beyond
// that are discarded, so they write neither colour nor depth. A particle has no normal, so it
// takes half the sun from any side. Fog and veil change the colour only, and the alpha is not
// multiplied into it, so blending has to do that.
const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vDistance;
out vec4 fragColor;
void main() {
    float disc = 1.0 - smoothstep(0.3, 0.5, length(vCorner));
    if (disc <= 0.0) discard;
    vec3 lit = vColor.rgb * (uAmbient + uLightColor * 0.5);
    fragColor = vec4(veiled(fogged(toSrgb(lit), vDistance)), vColor.a * disc);
}
)";

}  // namespace platform::backend::shaders
