#pragma once
// What a view can see, for leaving out the draws that would put nothing on screen: a level is
// far longer than the stretch in view, and every vertex sent to a software rasteriser is
// transformed on the thread that draws, whether or not it lands on screen. Spheres stand for the
// meshes: cheap to move with an object and to test, and never smaller than what they bound.

#include <glm/glm.hpp>

#include <array>
#include <cstddef>

#include "platform/render/mesh.hpp"

namespace platform::backend {

struct Sphere {
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
};

/// A sphere around every vertex of `mesh` (around the middle of their box: not the smallest,
/// but close for the long, flat pieces a level is made of).
Sphere boundsOf(const Mesh& mesh);

/// A sphere around the vertices of triangles `first` to `first + count - 1` of `mesh`.
Sphere boundsOfTriangles(const Mesh& mesh, std::size_t first, std::size_t count);

/// `local` carried by `model`, scaled by its largest stretch so it still holds the mesh.
Sphere transformed(const glm::mat4& model, const Sphere& local);

class ViewVolume {
  public:
    /// The volume a view-projection matrix (perspective or orthographic) maps into clip space.
    explicit ViewVolume(const glm::mat4& viewProjection);
    /// False only when the sphere lies wholly outside one of the volume's six sides.
    bool touches(const Sphere& s) const;

  private:
    std::array<glm::vec4, 6> planes_{};  // inside where dot(plane, (point, 1)) >= 0
};

}  // namespace platform::backend
