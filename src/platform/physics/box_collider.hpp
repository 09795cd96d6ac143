#pragma once
// BoxCollider: a box centred on the collider's centre, aligned with its object.

#include "platform/physics/collider.hpp"

namespace platform {

class BoxCollider final : public Behaviour<BoxCollider, Collider> {
  public:
    /// Full edge lengths.
    Tracked<glm::vec3> size = glm::vec3(1.0f);

    ColliderShape shape() const override {
        return {.kind = ColliderShape::Kind::Box, .size = size};
    }
};

}  // namespace platform
