#pragma once
// ConfigurableJoint: each of the six motions (along and about the joint's axes: x = `axis`,
// y = `secondaryAxis`, z = their cross product) is locked, limited or free. Drives pull the
// linear motions towards `targetPosition` with a spring and a damper (the rider's hips lean by
// moving the target).

#include "platform/physics/joint.hpp"

namespace platform {

enum class JointMotion { Locked, Limited, Free };

/// A spring and damper on one linear motion.
struct JointDrive {
    /// Force per metre away from the target.
    float positionSpring = 0.0f;
    /// Force per m/s.
    float positionDamper = 0.0f;
};

class ConfigurableJoint final : public Behaviour<ConfigurableJoint, Joint> {
  public:
    JointMotion xMotion = JointMotion::Free;
    JointMotion yMotion = JointMotion::Free;
    JointMotion zMotion = JointMotion::Free;
    JointMotion angularXMotion = JointMotion::Free;
    JointMotion angularYMotion = JointMotion::Free;
    JointMotion angularZMotion = JointMotion::Free;

    /// Metres either side of the rest position, for every limited linear motion.
    float linearLimit = 0.0f;
    /// Degrees.
    float lowAngularXLimit = 0.0f;
    float highAngularXLimit = 0.0f;
    /// Degrees either side; the y limit stays within 90.
    float angularYLimit = 0.0f;
    float angularZLimit = 0.0f;

    JointDrive xDrive, yDrive, zDrive;
    /// Where the drives pull this body's anchor, in the joint's frame relative to the rest pose.
    glm::vec3 targetPosition{0.0f};

    /// This body's anchor relative to its rest position, in the joint's frame.
    glm::vec3 currentPosition() const;

    JointAxes axes() const override;
};

}  // namespace platform
