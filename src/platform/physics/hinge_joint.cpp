#include "platform/physics/hinge_joint.hpp"

#include <algorithm>

#include <glm/glm.hpp>

namespace platform {

float HingeJoint::angle() const {
    return glm::degrees(measure(3));
}

JointAxes HingeJoint::axes() const {
    JointAxes a;  // everything locked (lower == upper == 0) ...
    // ... but the turn about the hinge axis, the joint's x.
    if (limits) {
        a.lower[3] = glm::radians(std::min(limits->min, limits->max));
        a.upper[3] = glm::radians(std::max(limits->min, limits->max));
    } else {
        a.lower[3] = 1.0f;
        a.upper[3] = -1.0f;
    }
    if (spring) {
        a.spring[3] = true;
        a.stiffness[3] = spring->spring;
        a.damping[3] = spring->damper;
        a.target[3] = glm::radians(spring->targetPosition);
    }
    return a;
}

}  // namespace platform
