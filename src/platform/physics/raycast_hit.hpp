#pragma once
// The result of a ray cast (Physics::raycast).

#include <glm/glm.hpp>

#include "platform/core/ref.hpp"

namespace platform {

class Collider;
class RigidBody;

struct RaycastHit {
    glm::vec3 point{0.0f};
    /// The surface normal at the hit, unit length, in world space.
    glm::vec3 normal{0.0f};
    /// From the ray's origin to the hit point.
    float distance = 0.0f;
    Ref<Collider> collider;
    /// The body the hit collider belongs to; empty for a static collider.
    Ref<RigidBody> rigidbody;
};

}  // namespace platform
