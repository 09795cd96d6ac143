/*
 * Translates the joint's settings into the per-motion arrays the physics world applies, with
 * indices 0 to 2 for linear x, y, z and 3 to 5 for the angular ones. axes() starts from zeroed
 * arrays, gives each motion its range, then adds drives to the linear motions only. Angular limits
 * turn from degrees into radians on the way.
 */
#include "platform/physics/configurable_joint.hpp"

#include <algorithm>

#include <glm/glm.hpp>

namespace platform {

namespace {

// Limits given in reverse are sorted, because lower > upper is how a free motion is encoded (1 and
// -1 here). Equal limits lock the motion.
void setMotion(JointAxes& a, int i, JointMotion motion, float lower, float upper) {
    const auto k = static_cast<std::size_t>(i);
    switch (motion) {
        case JointMotion::Locked:
            a.lower[k] = a.upper[k] = 0.0f;
            break;
        case JointMotion::Limited:
            a.lower[k] = std::min(lower, upper);
            a.upper[k] = std::max(lower, upper);
            break;
        case JointMotion::Free:
            a.lower[k] = 1.0f;
            a.upper[k] = -1.0f;
            break;
    }
}

// Returning early leaves spring[k] false, as JointAxes initialises it. Either a spring or a damper
// alone is enough to switch the drive on.
void setDrive(JointAxes& a, int i, JointMotion motion, const JointDrive& drive, float target) {
    // A locked motion has nothing to drive.
    if (motion == JointMotion::Locked ||
        (drive.positionSpring <= 0.0f && drive.positionDamper <= 0.0f))
        return;
    const auto k = static_cast<std::size_t>(i);
    a.spring[k] = true;
    a.stiffness[k] = drive.positionSpring;
    a.damping[k] = drive.positionDamper;
    a.target[k] = target;
}

}  // namespace

glm::vec3 ConfigurableJoint::currentPosition() const {
    return {measure(0), measure(1), measure(2)};
}

JointAxes ConfigurableJoint::axes() const {
    JointAxes a;
    // A negative limit counts as 0, which locks a Limited motion.
    const float d = std::max(0.0f, linearLimit);
    setMotion(a, 0, xMotion, -d, d);
    setMotion(a, 1, yMotion, -d, d);
    setMotion(a, 2, zMotion, -d, d);
    setMotion(a, 3, angularXMotion, glm::radians(lowAngularXLimit),
              glm::radians(highAngularXLimit));
    // The middle angle of the joint's x-y-z order cannot pass a right angle.
    const float y = glm::radians(std::clamp(std::abs(angularYLimit), 0.0f, 89.0f));
    setMotion(a, 4, angularYMotion, -y, y);
    const float z = glm::radians(std::abs(angularZLimit));
    setMotion(a, 5, angularZMotion, -z, z);
    setDrive(a, 0, xMotion, xDrive, targetPosition.x);
    setDrive(a, 1, yMotion, yDrive, targetPosition.y);
    setDrive(a, 2, zMotion, zDrive, targetPosition.z);
    return a;
}

}  // namespace platform
