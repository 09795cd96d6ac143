#pragma once
// CylinderCollider: a flat-ended cylinder along one local axis (wheels lie along z).

#include "platform/physics/collider.hpp"

namespace platform {

class CylinderCollider final : public Behaviour<CylinderCollider, Collider> {
  public:
    Tracked<float> radius = 0.5f;
    Tracked<float> height = 1.0f;
    /// The axis of the cylinder: 0 = x, 1 = y, 2 = z.
    Tracked<int> direction = 1;

    ColliderShape shape() const override {
        return {.kind = ColliderShape::Kind::Cylinder,
                .radius = radius,
                .height = height,
                .direction = direction};
    }
};

}  // namespace platform
