#pragma once
// HingeJoint: lets the body turn about one axis (`axis`, through `anchor`) relative to the
// connected body or the world, optionally within limits and pulled by a spring.

#include <optional>

#include "platform/physics/joint.hpp"

namespace platform {

/// Degrees, measured from the pose the joint was made at.
struct JointLimits {
    float min = 0.0f;
    float max = 0.0f;
};

struct JointSpring {
    /// Torque per radian away from the target.
    float spring = 0.0f;
    /// Torque per rad/s of turning.
    float damper = 0.0f;
    /// The angle the spring pulls towards, in degrees.
    float targetPosition = 0.0f;
};

class HingeJoint final : public Behaviour<HingeJoint, Joint> {
  public:
    std::optional<JointLimits> limits;
    std::optional<JointSpring> spring;

    /// How far this body has turned about the axis relative to the other, in degrees (positive
    /// by the right-hand rule about `axis`).
    float angle() const;

    JointAxes axes() const override;
};

}  // namespace platform
