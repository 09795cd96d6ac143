// Joints in the world: registration, and one Bullet 6-dof spring constraint per joint between
// the joint's body and its connected body (or the world), remade when either body is rebuilt or
// replaced and given the joint's motions whenever they change.
//
//   registration   addJoint, removeJoint, dropConstraint
//   each step      syncJoints, syncJoint and its steps
//   constraints    makeConstraint, removeConstraint

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/base/log.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/bullet_math.hpp"
#include "platform/physics/joint.hpp"
#include "platform/physics/world_state.hpp"

namespace platform::physics_internal {

namespace {

/// The rotation whose x axis is `axis` and whose y axis is `secondary` made perpendicular.
btMatrix3x3 jointBasis(glm::vec3 axis, glm::vec3 secondary) {
    axis = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(1, 0, 0);
    secondary -= axis * glm::dot(axis, secondary);
    if (glm::length(secondary) < 1e-6f) {
        secondary = std::abs(axis.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        secondary -= axis * glm::dot(axis, secondary);
    }
    secondary = glm::normalize(secondary);
    const glm::vec3 third = glm::cross(axis, secondary);
    return btMatrix3x3(axis.x, secondary.x, third.x, axis.y, secondary.y, third.y, axis.z,
                       secondary.z, third.z);
}

btTransform objectPose(const Transform& t) {
    return toBt(t.position(), t.rotation());
}

btTransform shifted(const glm::vec3& com) {
    return btTransform(btQuaternion::getIdentity(), toBt(-com));
}

/// Gives the constraint the joint's six motions.
void applyAxes(btGeneric6DofSpring2Constraint& c, const JointAxes& axes) {
    for (int i = 0; i < 6; ++i) {
        const auto k = static_cast<std::size_t>(i);
        float lo = axes.lower[k];
        float hi = axes.upper[k];
        float target = axes.target[k];
        if (i >= 3) {
            // Bullet's angles read the other way round (the connected body's turn relative to
            // this one): flip limits and targets. A free motion (lower > upper) stays free.
            std::swap(lo, hi);
            lo = -lo;
            hi = -hi;
            target = -target;
            if (lo <= hi) {
                // Bullet wraps angles into [-pi, pi]: keep limits inside so they stay limits.
                constexpr float kEdge = SIMD_PI - 1e-4f;
                lo = std::clamp(lo, -kEdge, kEdge);
                hi = std::clamp(hi, -kEdge, kEdge);
            }
        }
        c.setLimit(i, lo, hi);
        c.enableSpring(i, axes.spring[k]);
        if (axes.spring[k]) {
            // The rate given, not one Bullet cuts down to the lighter body's mass over 16 steps
            // squared: that cut a bike fork's 6000 N/m to about 230 and left it bottomed out.
            c.setStiffness(i, std::max(0.0f, axes.stiffness[k]), false);
            c.setDamping(i, std::max(0.0f, axes.damping[k]), false);
            c.setEquilibriumPoint(i, target);
        }
    }
}

}  // namespace

// --- registration ---------------------------------------------------------------------------

void WorldState::addJoint(Joint& component) {
    const std::uint64_t serial = component.handle().serial;
    assert(!joints.count(serial) && "a joint joins its world once per onEnable");
    auto reg = std::make_unique<JointReg>();
    reg->component = component;
    joints[serial] = std::move(reg);
    structureDirty = true;
}

void WorldState::removeJoint(const Joint& component) {
    auto it = joints.find(component.handle().serial);
    if (it == joints.end()) return;
    removeConstraint(*it->second);
    joints.erase(it);
}

void WorldState::dropConstraint(const Joint& component) {
    if (auto it = joints.find(component.handle().serial); it != joints.end())
        removeConstraint(*it->second);
}

// --- each step ------------------------------------------------------------------------------

void WorldState::syncJoints() {
    for (auto& [serial, reg] : joints) syncJoint(*reg);
}

void WorldState::syncJoint(JointReg& reg) {
    Joint* joint = reg.component.get();
    if (!joint || joint->broken()) {
        removeConstraint(reg);
        return;
    }
    RigidBody* ownBody = joint->gameObject().getComponent<RigidBody>();
    BodyReg* own = ownBody ? findBody(ownBody->handle().serial) : nullptr;
    if (!own) {
        if (!reg.warned)
            log::warn("Physics", "{} on {}: no RigidBody on its object; the joint holds nothing",
                      joint->className(), joint->gameObject().name);
        reg.warned = true;
        removeConstraint(reg);
        return;
    }
    // A connected body that was set and has since been destroyed holds nothing: never the world
    // instead.
    const bool toWorld = serialOf(joint->connectedBody) == 0;
    BodyReg* connected = toWorld ? nullptr : findBody(joint->connectedBody);
    if (connected && !connected->component) connected = nullptr;
    const bool ready =
        own->inWorld && (toWorld || (connected && connected->inWorld)) && connected != own;
    if (!ready) {
        removeConstraint(reg);
        return;
    }

    // Remade when it ties other bodies now, or its collision rule changed.
    const Ref<RigidBody> connectedRef = connected ? connected->component : Ref<RigidBody>();
    const bool collisionsOff = !joint->enableCollision;
    const bool otherBodies = reg.own != own->component || reg.connected != connectedRef;
    if (reg.constraint && (otherBodies || reg.collisionsOff != collisionsOff))
        removeConstraint(reg);
    if (otherBodies) reg.framed = false;
    if (!reg.constraint) {
        makeConstraint(reg, *joint, *own, connected);
    } else if (reg.ownComVersion != own->comVersion ||
               (connected && reg.connectedComVersion != connected->comVersion)) {
        // A body's centre of mass moved: the same frames, measured from the new origin.
        const btTransform a =
            connected ? shifted(connected->com) * reg.frameInConnected : reg.frameInConnected;
        reg.constraint->setFrames(a, shifted(own->com) * reg.frameInOwn);
        reg.ownComVersion = own->comVersion;
        if (connected) reg.connectedComVersion = connected->comVersion;
    }

    const JointAxes axes = joint->axes();
    if (reg.applied == axes) return;
    reg.applied = axes;
    applyAxes(*reg.constraint, axes);
}

// --- constraints ----------------------------------------------------------------------------

void WorldState::makeConstraint(JointReg& reg, Joint& joint, BodyReg& own, BodyReg* connected) {
    assert(own.body && (!connected || connected->body) && "joints tie bodies that are built");
    if (!reg.framed) {
        // The joint's frame where it stands now: in the own object's frame (unscaled pose), and
        // the same frame seen from the connected object, or from the world.
        const Transform& t = joint.gameObject().transform();
        const btTransform frame(jointBasis(joint.axis, joint.secondaryAxis),
                                toBt(joint.anchor * t.lossyScale()));
        reg.frameInOwn = frame;
        const btTransform worldFrame = objectPose(t) * frame;
        reg.frameInConnected =
            connected
                ? objectPose(connected->component->gameObject().transform()).inverse() * worldFrame
                : worldFrame;
        reg.framed = true;
    }
    const btTransform frameB = shifted(own.com) * reg.frameInOwn;
    const btTransform frameA =
        connected ? shifted(connected->com) * reg.frameInConnected : reg.frameInConnected;
    btRigidBody& a = connected ? *connected->body : btTypedConstraint::getFixedBody();
    // The connected body is A and this body B, so the constraint measures this body's motion
    // relative to the other: the position the game reads and targets (angles are flipped, see
    // applyAxes).
    reg.constraint =
        std::make_unique<btGeneric6DofSpring2Constraint>(a, *own.body, frameA, frameB, RO_XYZ);
    reg.own = own.component;
    reg.connected = connected ? connected->component : Ref<RigidBody>();
    reg.collisionsOff = !joint.enableCollision;
    reg.ownComVersion = own.comVersion;
    reg.connectedComVersion = connected ? connected->comVersion : 0;
    // The shared fixed body must not collect constraint references.
    world.addConstraint(reg.constraint.get(), reg.collisionsOff && connected);
}

void WorldState::removeConstraint(JointReg& reg) {
    if (!reg.constraint) return;
    world.removeConstraint(reg.constraint.get());
    reg.constraint.reset();
    reg.applied.reset();
}

}  // namespace platform::physics_internal
