#pragma once
// What an object looks like: one primitive shape in one colour, scaled by the object's transform.
// Shapes and colours come from data; there are no model files.

#include <glm/glm.hpp>

#include "platform/core/component.hpp"

namespace platform {

enum class Primitive { Box, Sphere, Cylinder, Capsule, Wedge };

class MeshRenderer : public Behaviour<MeshRenderer> {
  public:
    Primitive shape = Primitive::Box;
    /// Size of the shape before the transform's scale: box extents, or (diameter, height,
    /// diameter) for the round shapes. A wedge rises from -x to +x over its box.
    glm::vec3 size{1.0f};
    glm::vec3 offset{0.0f};  // local offset of the shape's centre
    glm::vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
};

}  // namespace platform
