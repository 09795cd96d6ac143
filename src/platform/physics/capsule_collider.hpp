#pragma once
// CapsuleCollider: a cylinder with hemispherical caps along one local axis. `height` runs from the
// tip of one cap to the tip of the other; a height under twice the radius gives a sphere.

#include "platform/physics/collider.hpp"

namespace platform {

class CapsuleCollider final : public Behaviour<CapsuleCollider, Collider> {
  public:
    Tracked<float> radius = 0.5f;
    Tracked<float> height = 2.0f;
    /// The long axis: 0 = x, 1 = y, 2 = z.
    Tracked<int> direction = 1;

    ColliderShape shape() const override {
        return {.kind = ColliderShape::Kind::Capsule,
                .radius = radius,
                .height = height,
                .direction = direction};
    }
};

}  // namespace platform
