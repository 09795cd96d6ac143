#pragma once
// Joint: ties the RigidBody on its own object to another body (or to the world). The joint's
// frame sits at `anchor` in the object's local space, its first axis along `axis` and its second
// along `secondaryAxis`; both bodies' rest poses are where they stand when the joint first comes
// into the world. Destroying the joint, disabling it or calling breakJoint() frees the bodies.
// A joint whose connected body has been destroyed holds nothing (it never falls back to the world).
//
// Limits, springs and targets may change every frame; the anchor, the axes and the connected
// body are read when the joint is made (changing connectedBody remakes it at the current poses).

#include <array>

#include <glm/glm.hpp>

#include "platform/core/component.hpp"

namespace platform {

class RigidBody;

/// The six motions of a joint (linear x y z, then angular x y z, in the joint's frame) as the
/// physics world applies them.
struct JointAxes {
    /// Per motion: lower == upper locks it, lower < upper limits it, lower > upper frees it.
    /// Metres for the linear motions, radians for the angular ones.
    std::array<float, 6> lower{};
    std::array<float, 6> upper{};
    /// A spring pulls the motion towards `target` with `stiffness` and `damping`.
    std::array<bool, 6> spring{};
    std::array<float, 6> stiffness{};
    std::array<float, 6> damping{};
    std::array<float, 6> target{};

    bool operator==(const JointAxes&) const = default;
};

class Joint : public Component {
  public:
    /// The other body; empty ties this body to the world.
    Ref<RigidBody> connectedBody;
    /// The joint's origin in this object's local space.
    glm::vec3 anchor{0.0f};
    /// The joint's first axis (the hinge axis) in this object's local space.
    glm::vec3 axis{1.0f, 0.0f, 0.0f};
    /// The joint's second axis, made perpendicular to `axis`.
    glm::vec3 secondaryAxis{0.0f, 1.0f, 0.0f};
    /// Whether the two jointed bodies still collide with each other.
    bool enableCollision = false;

    /// Removes the joint from the world for good: the bodies move freely from the next step.
    void breakJoint();
    bool broken() const { return broken_; }

    /// The motions the physics world applies this step.
    virtual JointAxes axes() const = 0;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void remapRefs(const RefRemap& map) override;

  protected:
    /// The constraint's current reading of one motion (metres or radians), 0 when not in a world.
    float measure(int motion) const;

  private:
    bool broken_ = false;
};

}  // namespace platform
