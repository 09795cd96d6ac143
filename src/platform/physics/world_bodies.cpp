// Rigid bodies in the world: registration, the RigidBody fields given to Bullet, building a body
// from its solid parts, and poses between the Transforms and Bullet.
//
//   registration   addBody, removeBody, findBody, dropBody
//   settings       markDirty, applySettings
//   building       rebuildBody and its steps (solidPartsOf, massProperties, shapeBody)
//   poses          syncBodyPoses (Transforms to Bullet), writeBodyPoses (Bullet to Transforms)

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/base/log.hpp"
#include "platform/core/drawn_poses.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/bullet_math.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/mass_properties.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/world_state.hpp"

namespace platform::physics_internal {

namespace {

/// The per-step factor Bullet's damping must give so that velocity scales by 1 - drag dt each
/// step (Bullet applies (1 - d)^dt).
float bulletDamping(float drag) {
    const float dt = Time::kFixedDeltaTime;
    const float keep = std::clamp(1.0f - std::max(0.0f, drag) * dt, 0.0f, 1.0f);
    return std::clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
}

btVector3 linearFactor(RigidbodyConstraints c) {
    using C = RigidbodyConstraints;
    return {hasAll(c, C::FreezePositionX) ? 0.0f : 1.0f,
            hasAll(c, C::FreezePositionY) ? 0.0f : 1.0f,
            hasAll(c, C::FreezePositionZ) ? 0.0f : 1.0f};
}

btVector3 angularFactor(RigidbodyConstraints c) {
    using C = RigidbodyConstraints;
    return {hasAll(c, C::FreezeRotationX) ? 0.0f : 1.0f,
            hasAll(c, C::FreezeRotationY) ? 0.0f : 1.0f,
            hasAll(c, C::FreezeRotationZ) ? 0.0f : 1.0f};
}

/// The mass Bullet gets: a non-positive or broken one is logged (once per value) and replaced.
float usableMass(const RigidBody& rb, const BodyReg& body) {
    const float mass = rb.mass;
    if (mass > 0.0f && std::isfinite(mass)) return mass;
    if (!body.body || mass != body.settings.mass)
        log::warn("Physics", "RigidBody on {}: mass {} is not positive; using 0.001",
                  rb.gameObject().name, mass);
    return 0.001f;
}

/// Where a body's Bullet origin goes: the object's pose, shifted to the centre of mass.
btTransform bodyPose(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& com) {
    return toBt(position, rotation) * btTransform(btQuaternion::getIdentity(), toBt(com));
}

}  // namespace

// --- registration ---------------------------------------------------------------------------

void WorldState::addBody(RigidBody& component) {
    const std::uint64_t serial = component.handle().serial;
    assert(!bodies.count(serial) && "a body joins its world once per onEnable");
    auto reg = std::make_unique<BodyReg>();
    reg->component = component;
    reg->actor.kind = Actor::Kind::Body;
    reg->actor.body = component;
    bodies[serial] = std::move(reg);
    // Colliders on its object and below may belong to it from now on.
    queueSubtree(component.gameObject());
    structureDirty = true;
}

void WorldState::removeBody(RigidBody& component) {
    auto it = bodies.find(component.handle().serial);
    if (it == bodies.end()) return;
    dropBody(*it->second);
    bodies.erase(it);
    structureDirty = true;
}

BodyReg* WorldState::findBody(std::uint64_t serial) const {
    if (serial == 0) return nullptr;
    auto it = bodies.find(serial);
    return it == bodies.end() ? nullptr : it->second.get();
}

void WorldState::dropBody(BodyReg& body) {
    // Joints on it let go first: a constraint must never outlive its bodies.
    for (auto& [serial, joint] : joints)
        if (joint->constraint &&
            (joint->own == body.component || joint->connected == body.component))
            removeConstraint(*joint);
    // Its parts and riders become static colliders (or free triggers) at the next sync.
    for (std::uint64_t serial : body.attached) {
        ColliderReg* attached = attachedCollider(serial);
        if (!attached) continue;
        ColliderReg& reg = *attached;
        if (reg.collision) {
            world.removeCollisionObject(reg.collision.get());
            reg.collision.reset();
        }
        reg.placed = false;
        reg.lookForBody = true;
        queue(reg);
    }
    body.attached.clear();
    if (body.inWorld) world.removeRigidBody(body.body.get());
    body.inWorld = false;
    body.body.reset();
    body.compound.reset();
    structureDirty = true;
}

// --- settings -------------------------------------------------------------------------------

void WorldState::markDirty(BodyReg& body) {
    if (body.inWorld) {
        world.removeRigidBody(body.body.get());
        body.inWorld = false;
    }
    // Nothing may point at the parts' shapes once they change.
    if (body.body) body.body->setCollisionShape(&body.empty);
    body.compound.reset();
    body.actor.parts.clear();
    body.dirty = true;
}

void WorldState::applySettings(BodyReg& body) {
    RigidBody* rb = body.component.get();
    if (!rb) return;
    BodySettings& s = body.settings;
    // Kind, mass and centre of mass shape the whole body: rebuild it.
    if (rb->isKinematic != s.kinematic || rb->mass != s.mass ||
        rb->centerOfMass != s.centerOfMass) {
        if (!body.dirty) markDirty(body);
        return;  // rebuildBody applies the rest
    }
    btRigidBody* b = body.body.get();
    if (!b) return;
    if (rb->drag != s.drag || rb->angularDrag != s.angularDrag) {
        b->setDamping(bulletDamping(rb->drag), bulletDamping(rb->angularDrag));
        s.drag = rb->drag;
        s.angularDrag = rb->angularDrag;
    }
    if (rb->useGravity != s.gravity) {
        b->setGravity(btVector3(0.0f, rb->useGravity ? PhysicsWorld::kGravityY : 0.0f, 0.0f));
        s.gravity = rb->useGravity;
    }
    if (rb->constraints != s.constraints) {
        const btVector3 linear = linearFactor(rb->constraints);
        const btVector3 angular = angularFactor(rb->constraints);
        b->setLinearFactor(linear);
        b->setAngularFactor(angular);
        // A frozen motion stops at once, not only from the next contact.
        b->setLinearVelocity(b->getLinearVelocity() * linear);
        b->setAngularVelocity(b->getAngularVelocity() * angular);
        s.constraints = rb->constraints;
    }
}

// --- building -------------------------------------------------------------------------------

namespace {

/// A body's solid parts in compound child order, with what the mass arithmetic needs.
struct BodyParts {
    std::vector<ColliderReg*> regs;
    std::vector<MassPart> mass;
};

BodyParts solidPartsOf(const BodyReg& body, const WorldState& state) {
    BodyParts parts;
    for (std::uint64_t serial : body.attached) {
        ColliderReg* reg = state.attachedCollider(serial);
        if (!reg) continue;
        assert(reg->placed && reg->body == body.component && "attached colliders are placed on it");
        if (!reg->solidPart()) continue;
        parts.regs.push_back(reg);
        parts.mass.push_back({.position = reg->localPosition,
                              .rotation = reg->localRotation,
                              .centroid = reg->built.centroid,
                              .volume = reg->built.volume});
    }
    return parts;
}

/// The body's Bullet settings, from scratch.
void applyAllSettings(btRigidBody& b, BodySettings& s, const RigidBody& rb) {
    s.kinematic = rb.isKinematic;
    s.mass = rb.mass;
    s.centerOfMass = rb.centerOfMass;
    s.drag = rb.drag;
    s.angularDrag = rb.angularDrag;
    s.gravity = rb.useGravity;
    s.constraints = rb.constraints;
    b.setDamping(bulletDamping(rb.drag), bulletDamping(rb.angularDrag));
    b.setLinearFactor(linearFactor(rb.constraints));
    b.setAngularFactor(angularFactor(rb.constraints));
    b.setGravity(btVector3(0.0f, rb.useGravity ? PhysicsWorld::kGravityY : 0.0f, 0.0f));
    if (rb.isKinematic) {
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        b.setLinearVelocity(b.getLinearVelocity() * linearFactor(rb.constraints));
        b.setAngularVelocity(b.getAngularVelocity() * angularFactor(rb.constraints));
    }
}

/// The body's btRigidBody with this shape, mass and inertia (made on first use), kinematic or
/// simulated, never sleeping.
btRigidBody& shapeBody(BodyReg& body, btCollisionShape* shape, float mass,
                       const glm::vec3& principal, bool kinematic) {
    const btVector3 inertia = kinematic ? btVector3(0, 0, 0) : toBt(principal);
    if (!body.body) {
        btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0.0f : mass, nullptr, shape,
                                                      inertia);
        body.body = std::make_unique<btRigidBody>(info);
        body.body->setUserPointer(&body.actor);
        body.body->setFlags(body.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    } else {
        body.body->setCollisionShape(shape);
        body.body->setMassProps(kinematic ? 0.0f : mass, inertia);
    }
    btRigidBody& b = *body.body;
    int flags = b.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.setCollisionFlags(flags);
    b.setActivationState(DISABLE_DEACTIVATION);
    b.updateInertiaTensor();
    return b;
}

}  // namespace

void WorldState::rebuildBody(BodyReg& body) {
    RigidBody* rb = body.component.get();
    if (!rb) return;
    if (body.inWorld) markDirty(body);
    GameObject& object = rb->gameObject();

    // The parts and the mass properties they make.
    const BodyParts parts = solidPartsOf(body, *this);
    const float mass = usableMass(*rb, body);
    std::optional<glm::vec3> givenCom;
    if (rb->centerOfMass) givenCom = *rb->centerOfMass * object.transform().lossyScale();
    const MassProperties props =
        massProperties(parts.mass, mass, givenCom, [&](std::size_t i, float share) {
            btVector3 local(0, 0, 0);
            parts.regs[i]->built.shape->calculateLocalInertia(share, local);
            return toGlm(local);
        });
    if (props.centerOfMass != body.com) ++body.comVersion;
    body.com = props.centerOfMass;

    // The compound shape: each part at its pose, measured from the centre of mass.
    body.compound = std::make_unique<btCompoundShape>();
    body.actor.parts.clear();
    for (ColliderReg* p : parts.regs) {
        assert(p->built.shape && "a placed part has its shape built");
        body.compound->addChildShape(toBt(p->localPosition - body.com, p->localRotation),
                                     p->built.shape.get());
        body.actor.parts.push_back(Part{p->component, p->layer});
    }
    btCollisionShape* shape = parts.regs.empty()
                                  ? static_cast<btCollisionShape*>(&body.empty)
                                  : static_cast<btCollisionShape*>(body.compound.get());

    // The Bullet body, made once and reshaped after.
    btRigidBody& b = shapeBody(body, shape, mass, props.inertia, rb->isKinematic);
    float friction = parts.regs.empty() ? 0.6f : 0.0f;
    for (ColliderReg* p : parts.regs) friction = std::max(friction, p->component->friction);
    b.setFriction(friction);
    applyAllSettings(b, body.settings, *rb);

    // Where the object is now.
    const Transform& t = object.transform();
    body.writtenPosition = t.position();
    body.writtenRotation = t.rotation();
    const btTransform pose = bodyPose(body.writtenPosition, body.writtenRotation, body.com);
    b.setWorldTransform(pose);
    b.setInterpolationWorldTransform(pose);

    body.actor.dynamic = !rb->isKinematic;
    world.addRigidBody(&b);
    body.inWorld = true;
    body.dirty = false;
}

// --- poses ----------------------------------------------------------------------------------

void WorldState::syncBodyPoses() {
    for (auto& [serial, body] : bodies) {
        if (!body->inWorld) continue;
        assert(body->component && "a body in the world has its component");
        const Transform& t = body->component->gameObject().transform();
        const glm::vec3 position = t.position();
        const glm::quat rotation = t.rotation();
        if (position == body->writtenPosition && rotation == body->writtenRotation) continue;
        // A kinematic body follows its Transform (Bullet derives its velocity from the move);
        // a dynamic one moved by game code is teleported, keeping its velocity.
        const btTransform pose = bodyPose(position, rotation, body->com);
        body->body->setWorldTransform(pose);
        if (!body->kinematic()) body->body->setInterpolationWorldTransform(pose);
        body->writtenPosition = position;
        body->writtenRotation = rotation;
    }
}

void WorldState::writeBodyPoses() {
    // Parents before children, so that writing a body on a parent object does not move a body
    // under it.
    written_.clear();
    for (auto& [serial, reg] : bodies) {
        if (!reg->inWorld || reg->kinematic()) continue;
        int depth = 0;
        for (const Transform* t = reg->component->transform().parent(); t; t = t->parent()) ++depth;
        written_.emplace_back(depth, reg.get());
    }
    std::stable_sort(written_.begin(), written_.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    // The picture is drawn between each body's pose going into the step and coming out of it.
    DrawnPoses& drawn = DrawnPoses::of(scene);
    drawn.beginStep();
    for (auto& [depth, reg] : written_) {
        const btTransform& pose = reg->body->getWorldTransform();
        const glm::quat rotation = toGlm(pose.getRotation());
        const glm::vec3 position = toGlm(pose.getOrigin()) - rotation * reg->com;
        GameObject& object = reg->component->gameObject();
        Transform& t = object.transform();
        const RigidPose before{t.position(), t.rotation()};
        t.setPositionAndRotation(position, rotation);
        // Read back: under a parent the stored local values round, and only a real change by
        // game code should count as a teleport.
        reg->writtenPosition = t.position();
        reg->writtenRotation = t.rotation();
        drawn.record(object, before, {reg->writtenPosition, reg->writtenRotation});
    }
    // What these writes told the watchers is already known here: a body's own pose moves none
    // of its parts within it, and its riders are placed again every step anyway.
    moved_.clear();
    scene.takeMovedObjects(moved_);
}

}  // namespace platform::physics_internal
