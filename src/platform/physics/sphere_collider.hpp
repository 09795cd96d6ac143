#pragma once
// SphereCollider: a ball around the collider's centre. A non-uniform object scale uses its
// largest component.

#include "platform/physics/collider.hpp"

namespace platform {

class SphereCollider final : public Behaviour<SphereCollider, Collider> {
  public:
    Tracked<float> radius = 0.5f;

    ColliderShape shape() const override {
        return {.kind = ColliderShape::Kind::Sphere, .radius = radius};
    }
};

}  // namespace platform
