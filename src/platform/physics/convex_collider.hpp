#pragma once
// ConvexCollider: the convex hull of a set of points in the object's local space (ramps, rocks).
// The hull carries a thin collision margin (1 cm) outside the points.

#include <vector>

#include "platform/physics/collider.hpp"

namespace platform {

class ConvexCollider final : public Behaviour<ConvexCollider, Collider> {
  public:
    /// Add to it through points.edit() (a write the physics world notices).
    Tracked<std::vector<glm::vec3>> points;

    ColliderShape shape() const override {
        return {.kind = ColliderShape::Kind::Convex, .points = &points.get()};
    }
};

}  // namespace platform
