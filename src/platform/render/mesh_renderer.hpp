#pragma once
// What an object looks like: a mesh of its own (built in code) or one primitive shape, in one
// colour and one surface, placed by the object's transform. There are no model files.

#include <glm/glm.hpp>

#include "platform/render/mesh.hpp"
#include "platform/render/render_world.hpp"
#include "platform/render/surface.hpp"

namespace platform {

enum class Primitive { Box, Sphere, Cylinder, Capsule, Wedge };

class MeshRenderer : public Drawable<MeshRenderer> {
  public:
    Primitive shape = Primitive::Box;
    /// Shown instead of `shape` when set; shared with every other renderer that shows it. One
    /// made later is made when it is first drawn.
    MeshSource mesh;
    /// Size of the primitive before the transform's scale: box extents, or (diameter, height,
    /// diameter) for the round shapes; a wedge rises from -x to +x over its box. With a `mesh`,
    /// a scale on each axis (1: as built).
    glm::vec3 size{1.0f};
    glm::vec3 offset{0.0f};  // local offset of the shape's centre
    glm::vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
    Surface surface = Surface::Plain;
    bool castsShadow = true;
};

}  // namespace platform
