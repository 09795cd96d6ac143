#pragma once
// The sun's shadows: a depth map drawn from the sun over the part of the view nearest the
// camera (where the bike is), then looked up by the mesh shader. The area covered is a sphere
// round that part of the view; its size stays the same as the camera moves and its centre
// snaps to whole texels of the map, so the edges of shadows stand still instead of crawling.
//
// fitShadow and viewSlice are plain math; ShadowMap needs a current GL context.

#include <glm/glm.hpp>

#include <utility>

namespace platform::backend {

struct ShadowView {
    glm::mat4 viewProjection{1.0f};  // world to the sun's clip space
    glm::mat4 toMap{1.0f};           // world to the map's texture coordinates and depth (0 to 1)
    float texel = 0.0f;              // metres one texel covers
    float depthPerTexel = 0.0f;      // one texel's width in the map's depth units
};

/// Faces turned to the sun wind counter-clockwise in fitShadow's view (a right-handed look-at,
/// which mirrors the game's left-handed frame): the ones the shadow pass keeps.
inline constexpr bool kSunFacingCounterClockwise = true;

/// The sun shining along `lightDirection` over the sphere of `radius` round `centre`, on a map
/// of `mapSize` texels a side. Whatever stands up to `reach` metres beyond the sphere towards the
/// sun still casts into it.
ShadowView fitShadow(glm::vec3 lightDirection, glm::vec3 centre, float radius, int mapSize,
                     float reach = 60.0f);

/// The sphere (centre, radius) round what a camera at `position` looking along `forward` sees
/// between `nearDistance` and `farDistance`, for its vertical field of view and aspect.
std::pair<glm::vec3, float> viewSlice(glm::vec3 position, glm::vec3 forward, float fovYDegrees,
                                      float aspect, float nearDistance, float farDistance);

/// The depth map and the framebuffer that draws into it.
class ShadowMap {
  public:
    explicit ShadowMap(int size);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    int size() const { return size_; }
    /// Binds the map's framebuffer and viewport and clears its depth.
    void beginDrawing() const;
    unsigned texture() const { return texture_; }
    bool usable() const { return framebuffer_ != 0; }

  private:
    int size_;
    unsigned framebuffer_ = 0, texture_ = 0;
};

}  // namespace platform::backend
