#pragma once
// A camera: cameras draw in order of depth; a disabled camera draws nothing. The scene's look
// (sky, fog, light) is a RenderSettings component on any object of the scene.

#include <glm/glm.hpp>

#include "platform/render/render_world.hpp"

namespace platform {

class Camera : public Drawable<Camera> {
  public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 1000.0f;
    float depth = 0.0f;
    bool clearWithSky = true;
};

/// What stands on the horizon, behind everything the level builds.
enum class Backdrop { None, Hills, Mountains, Dunes, Forest, Skyline, Harbour };

class RenderSettings : public Drawable<RenderSettings> {
  public:
    glm::vec3 skyColor{0.52f, 0.72f, 0.92f};  // at the horizon
    glm::vec3 skyTop{0.28f, 0.50f, 0.85f};    // overhead
    float cloudCover = 0.3f;                  // 0 clear to 1 overcast
    glm::vec3 ambient{0.35f, 0.35f, 0.4f};
    glm::vec3 lightDirection{-0.4f, -1.0f, -0.3f};  // the sun shines along this
    glm::vec3 lightColor{1.0f, 0.96f, 0.88f};
    glm::vec3 fogColor{0.62f, 0.75f, 0.88f};
    float fogStart = 60.0f;
    float fogEnd = 260.0f;
    Backdrop backdrop = Backdrop::None;
    glm::vec3 backdropColor{0.45f, 0.55f, 0.50f};
    float shadowDistance = 30.0f;  // the sun's shadows fall within this far of the camera
};

}  // namespace platform
