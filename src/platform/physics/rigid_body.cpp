/*
 * Lets game code reach the Bullet body behind a component: reading its motion, pushing it, and
 * joining or leaving the world. Calls that touch the body go through live or simulated, which look
 * up its registration in the scene's PhysicsWorld; reads accept a kinematic body, while writes
 * need a simulated one. The relative and at-position calls only convert their arguments and hand
 * over to addForce and addTorque.
 */
#include "platform/physics/rigid_body.hpp"

#include "platform/core/game_object.hpp"
#include "platform/physics/bullet_math.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/world_state.hpp"

namespace platform {

namespace {

using physics_internal::BodyReg;
using physics_internal::toBt;
using physics_internal::toGlm;

/// The body's registration, up to date with its fields; nullptr when it is not in a world.
BodyReg* live(const RigidBody& rb) {
    // Checked first because the next line goes through the owner to reach the scene.
    if (!rb.hasOwner()) return nullptr;
    PhysicsWorld* w = PhysicsWorld::find(rb.gameObject().scene());
    return w ? w->state().liveBody(rb) : nullptr;
}

/// A simulated body's registration, or nullptr (kinematic bodies take no forces).
BodyReg* simulated(const RigidBody& rb) {
    BodyReg* reg = live(rb);
    return reg && !reg->kinematic() ? reg : nullptr;
}

}  // namespace

void RigidBody::setFreezeRotation(bool freeze) {
    // The complement stays within FreezeAll, so clearing keeps the position bits: FreezePositionX
    // with all rotations is 57, and 57 & 7 leaves 1.
    constraints = freeze ? constraints | RigidbodyConstraints::FreezeRotation
                         : constraints & ~RigidbodyConstraints::FreezeRotation;
}

glm::vec3 RigidBody::velocity() const {
    const BodyReg* reg = live(*this);
    return reg ? toGlm(reg->body->getLinearVelocity()) : glm::vec3(0.0f);
}

void RigidBody::setVelocity(const glm::vec3& v) {
    // The factor is 0 on a frozen axis and 1 elsewhere: with FreezePositionY, setting (3, 4, 0)
    // gives (3, 0, 0).
    if (BodyReg* reg = simulated(*this))
        reg->body->setLinearVelocity(toBt(v) * reg->body->getLinearFactor());
}

glm::vec3 RigidBody::angularVelocity() const {
    const BodyReg* reg = live(*this);
    return reg ? toGlm(reg->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void RigidBody::setAngularVelocity(const glm::vec3& w) {
    if (BodyReg* reg = simulated(*this))
        reg->body->setAngularVelocity(toBt(w) * reg->body->getAngularFactor());
}

glm::vec3 RigidBody::worldCenterOfMass() const {
    // A body's Bullet origin sits at its centre of mass, not at the object's position.
    if (const BodyReg* reg = live(*this)) return toGlm(reg->body->getCenterOfMassPosition());
    return hasOwner() ? transform().position() : glm::vec3(0.0f);
}

void RigidBody::addForce(const glm::vec3& force, ForceMode mode) {
    BodyReg* reg = simulated(*this);
    if (!reg) return;
    btRigidBody& b = *reg->body;
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(toBt(force));
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(toBt(force));
            break;
        // Added to the velocity just before the step: the same as integrating it over the step,
        // without going through the mass and back.
        case ForceMode::Acceleration:
            reg->pendingAcceleration += force;
            break;
        case ForceMode::VelocityChange:
            // Only the added part is masked by the factor, and the mass plays no role.
            b.setLinearVelocity(b.getLinearVelocity() + toBt(force) * b.getLinearFactor());
            break;
    }
}

void RigidBody::addRelativeForce(const glm::vec3& force, ForceMode mode) {
    // The owner is needed here already, to read the rotation. Scale is left out, so the force
    // keeps its length.
    if (hasOwner()) addForce(transform().rotation() * force, mode);
}

void RigidBody::addTorque(const glm::vec3& torque, ForceMode mode) {
    BodyReg* reg = simulated(*this);
    if (!reg) return;
    btRigidBody& b = *reg->body;
    switch (mode) {
        case ForceMode::Force:
            b.applyTorque(toBt(torque));
            break;
        case ForceMode::Impulse:
            b.applyTorqueImpulse(toBt(torque));
            break;
        case ForceMode::Acceleration:
            reg->pendingAngularAcceleration += torque;
            break;
        case ForceMode::VelocityChange:
            b.setAngularVelocity(b.getAngularVelocity() + toBt(torque) * b.getAngularFactor());
            break;
    }
}

void RigidBody::addRelativeTorque(const glm::vec3& torque, ForceMode mode) {
    if (hasOwner()) addTorque(transform().rotation() * torque, mode);
}

void RigidBody::addForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                                   ForceMode mode) {
    BodyReg* reg = simulated(*this);
    if (!reg) return;
    // With the centre at the origin, a force (0, 10, 0) at (2, 0, 0) adds the torque (0, 0, 20). A
    // force at the centre itself adds none.
    const glm::vec3 arm = position - toGlm(reg->body->getCenterOfMassPosition());
    addForce(force, mode);
    addTorque(glm::cross(arm, force), mode);
}

void RigidBody::onEnable() {
    PhysicsWorld::of(gameObject().scene()).state().addBody(*this);
}

void RigidBody::onDisable() {
    if (PhysicsWorld* w = PhysicsWorld::find(gameObject().scene())) w->state().removeBody(*this);
}

void RigidBody::onDestroy() {
    // Harmless after an earlier onDisable: removeBody returns when the serial is no longer
    // registered.
    onDisable();
}

}  // namespace platform
