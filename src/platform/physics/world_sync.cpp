// Bringing Bullet up to date with the components: registration, collider placement, body
// building, settings, joints and poses. Runs outside Bullet's step, so it may add and remove
// Bullet objects freely.
//
//   registration    addBody/removeBody, addCollider/removeCollider, addJoint/removeJoint
//   sync            the order of one pass
//   colliders       placeColliders, unplace, makeLooseActor
//   bodies          markDirty, applySettings, rebuildBody, dropBody
//   joints          syncJoints, makeConstraint, removeConstraint
//   poses           syncPoses

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/bullet_math.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/joint.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/world_state.hpp"

namespace platform::physics_internal {

namespace {

glm::vec3 lossyScale(const Transform& t) {
    return t.parent() ? lossyScale(*t.parent()) * t.localScale : t.localScale;
}

/// A point of `t`'s local space carried up the tree to `top` (exclusive; nullptr: the world),
/// with the rotation and scale gathered on the way. The same composition as
/// Transform::localToWorld, without building matrices: this runs for every collider every step.
struct Pose {
    glm::vec3 position;
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};
Pose carry(const Transform& t, glm::vec3 point, const Transform* top = nullptr) {
    Pose pose;
    for (const Transform* at = &t; at != top; at = at->parent()) {
        point = at->localPosition + at->localRotation * (at->localScale * point);
        pose.rotation = at->localRotation * pose.rotation;
        pose.scale *= at->localScale;
    }
    pose.position = point;
    return pose;
}

/// A hash of the objects above `t`, to notice re-parenting.
std::uint64_t ancestryOf(const Transform& t) {
    std::uint64_t h = 1469598103934665603ull;
    for (const Transform* p = t.parent(); p; p = p->parent())
        h = (h ^ p->gameObject().handle().serial) * 1099511628211ull;
    return h;
}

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

}  // namespace

int validLayer(int layer) {
    return layer >= 0 && layer < 32 ? layer : 0;
}

// --- registration ---------------------------------------------------------------------------

void WorldState::addBody(RigidBody& component) {
    auto reg = std::make_unique<BodyReg>();
    reg->component = component;
    reg->serial = component.handle().serial;
    reg->actor.kind = Actor::Kind::Body;
    reg->actor.body = reg->serial;
    reg->actor.bodyRef = component;
    bodies[reg->serial] = std::move(reg);
    structureDirty = true;
    ++bodiesVersion;
}

void WorldState::removeBody(std::uint64_t serial) {
    auto it = bodies.find(serial);
    if (it == bodies.end()) return;
    dropBody(*it->second);
    bodies.erase(it);
    structureDirty = true;
    ++bodiesVersion;
}

void WorldState::addCollider(Collider& component) {
    auto reg = std::make_unique<ColliderReg>();
    reg->component = component;
    reg->serial = component.handle().serial;
    colliders[reg->serial] = std::move(reg);
    structureDirty = true;
}

void WorldState::removeCollider(std::uint64_t serial) {
    auto it = colliders.find(serial);
    if (it == colliders.end()) return;
    unplace(*it->second);
    colliders.erase(it);
    structureDirty = true;
}

void WorldState::addJoint(Joint& component) {
    auto reg = std::make_unique<JointReg>();
    reg->component = component;
    reg->serial = component.handle().serial;
    joints[reg->serial] = std::move(reg);
    structureDirty = true;
}

void WorldState::removeJoint(std::uint64_t serial) {
    auto it = joints.find(serial);
    if (it == joints.end()) return;
    removeConstraint(*it->second);
    joints.erase(it);
}

void WorldState::dropConstraint(std::uint64_t serial) {
    if (auto it = joints.find(serial); it != joints.end()) removeConstraint(*it->second);
}

BodyReg* WorldState::findBody(std::uint64_t serial) const {
    auto it = bodies.find(serial);
    return it == bodies.end() ? nullptr : it->second.get();
}

// --- sync -----------------------------------------------------------------------------------

void WorldState::sync(bool full) {
    if (!full && !structureDirty) return;
    structureDirty = false;

    // Registrations whose component went without its hooks (defensive: hooks normally run).
    for (auto it = bodies.begin(); it != bodies.end();) {
        if (it->second->component) {
            ++it;
        } else {
            dropBody(*it->second);
            it = bodies.erase(it);
            ++bodiesVersion;
        }
    }
    for (auto it = joints.begin(); it != joints.end();) {
        if (it->second->component) {
            ++it;
        } else {
            removeConstraint(*it->second);
            it = joints.erase(it);
        }
    }

    // Colliders find their bodies first; then each body is built from the parts it has.
    placeColliders();
    for (auto& [serial, body] : bodies) {
        applySettings(*body);
        if (body->dirty) rebuildBody(*body);
    }
    syncJoints();
    if (full) syncPoses();
}

BodyReg* WorldState::liveBody(const RigidBody& component) {
    sync(false);
    BodyReg* body = findBody(component.handle().serial);
    if (!body) return nullptr;
    applySettings(*body);
    if (body->dirty) rebuildBody(*body);
    return body->inWorld ? body : nullptr;
}

JointReg* WorldState::liveJoint(const Joint& component) {
    sync(false);
    auto it = joints.find(component.handle().serial);
    return it != joints.end() && it->second->constraint ? it->second.get() : nullptr;
}

// --- colliders ------------------------------------------------------------------------------

void WorldState::placeColliders() {
    for (auto it = colliders.begin(); it != colliders.end();) {
        ColliderReg& reg = *it->second;
        Collider* collider = reg.component.get();
        if (!collider) {
            unplace(reg);
            it = colliders.erase(it);
            continue;
        }
        ++it;
        GameObject& object = collider->gameObject();
        const Transform& transform = object.transform();

        // The body it belongs to: its own object's or the nearest parent's, if in this world.
        // Looked up again only when bodies came or went or the object moved in the tree.
        const std::uint64_t ancestry = ancestryOf(transform);
        std::uint64_t body = reg.body;
        int bodyDepth = reg.bodyDepth;
        if (!reg.placed || reg.bodiesVersion != bodiesVersion || reg.ancestry != ancestry) {
            body = 0;
            bodyDepth = 0;
            for (const Transform* t = &transform; t; t = t->parent(), ++bodyDepth) {
                auto* rb = t->gameObject().getComponent<RigidBody>();
                if (rb && findBody(rb->handle().serial)) {
                    body = rb->handle().serial;
                    break;
                }
            }
        }
        const Transform* bodyTransform = nullptr;
        if (body) {
            bodyTransform = &transform;
            for (int i = 0; i < bodyDepth; ++i) bodyTransform = bodyTransform->parent();
        }
        const bool trigger = collider->isTrigger;
        const bool solidPart = body != 0 && !trigger;

        // A solid part's pose and scale come from the chain below its body, so they do not change
        // as the body moves; anything else is placed in the world each step.
        glm::vec3 scale;
        glm::vec3 localPosition{0.0f};
        glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
        if (solidPart) {
            const Pose below = carry(transform, collider->center, bodyTransform);
            const glm::vec3 bodyScale = lossyScale(*bodyTransform);
            localPosition = bodyScale * below.position;
            localRotation = below.rotation;
            scale = bodyScale * below.scale;
        } else {
            const Pose placed = carry(transform, collider->center);
            scale = placed.scale;
            reg.targetPosition = placed.position;
            reg.targetRotation = placed.rotation;
        }

        const ColliderShape shape = collider->shape();
        const bool shapeChanged = !reg.placed || !sameShape(reg.key, shape, scale);
        const bool moved =
            solidPart && (localPosition != reg.localPosition || localRotation != reg.localRotation);
        const int layer = validLayer(object.layer);
        reg.bodiesVersion = bodiesVersion;
        reg.ancestry = ancestry;
        reg.bodyDepth = bodyDepth;
        if (!shapeChanged && !moved && reg.body == body && reg.trigger == trigger) {
            if (layer != reg.layer) {
                // A layer change needs no rebuild: the filters read the part's layer.
                reg.layer = layer;
                if (reg.object) reg.actor.parts.front().layer = layer;
                if (BodyReg* b = solidPart ? findBody(body) : nullptr)
                    for (Part& p : b->actor.parts)
                        if (p.serial == reg.serial) p.layer = layer;
            }
            continue;
        }

        unplace(reg);
        if (shapeChanged) {
            reg.key = keyOf(shape, scale);
            reg.built = buildShape(reg.key, object.name);
        }
        reg.body = body;
        reg.trigger = trigger;
        reg.layer = layer;
        reg.localPosition = localPosition;
        reg.localRotation = localRotation;
        reg.placed = true;
        if (solidPart)
            markDirty(*findBody(body));
        else
            makeLooseActor(reg);
    }
}

void WorldState::unplace(ColliderReg& reg) {
    if (!reg.placed) return;
    reg.placed = false;
    if (reg.solidPart()) {
        // Its body must let go of the shape before the shape can change or go.
        if (BodyReg* body = findBody(reg.body)) markDirty(*body);
    }
    if (reg.object) {
        world.removeCollisionObject(reg.object.get());
        reg.object.reset();
    }
}

void WorldState::makeLooseActor(ColliderReg& reg) {
    reg.actor = Actor{};
    reg.actor.kind = reg.trigger ? Actor::Kind::Trigger : Actor::Kind::Static;
    reg.actor.body = reg.body;
    if (BodyReg* body = findBody(reg.body)) reg.actor.bodyRef = body->component;
    reg.actor.parts.push_back(Part{reg.component, reg.serial, reg.layer});

    auto collision = std::make_unique<btCollisionObject>();
    collision->setCollisionShape(reg.built.shape.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (reg.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A trigger riding on a body is moved every step, like a kinematic object.
    if (reg.body)
        flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
    collision->setCollisionFlags(flags);
    // A static collider sleeps, as Bullet's static bodies do: its bounding box is updated only
    // when it moves (syncPoses), and the other side of any pair it is in is awake.
    collision->setActivationState(reg.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    collision->setUserPointer(&reg.actor);
    collision->setFriction(reg.component->friction);

    reg.worldPosition = reg.targetPosition;
    reg.worldRotation = reg.targetRotation;
    collision->setWorldTransform(toBt(reg.worldPosition, reg.worldRotation));
    collision->setInterpolationWorldTransform(collision->getWorldTransform());
    world.addCollisionObject(collision.get());
    reg.object = std::move(collision);
}

// --- bodies ---------------------------------------------------------------------------------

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

void WorldState::rebuildBody(BodyReg& body) {
    RigidBody* rb = body.component.get();
    if (!rb) return;
    if (body.inWorld) markDirty(body);
    GameObject& object = rb->gameObject();

    // The solid parts, in creation order (the compound's child order).
    std::vector<ColliderReg*> parts;
    for (auto& [serial, reg] : colliders)
        if (reg->placed && reg->solidPart() && reg->body == body.serial) parts.push_back(reg.get());

    // Centre of mass: given, or the volume-weighted centre of the parts.
    float totalVolume = 0.0f;
    glm::vec3 weighted(0.0f);
    for (ColliderReg* p : parts) {
        const glm::vec3 centre = p->localPosition + p->localRotation * p->built.centroid;
        weighted += centre * p->built.volume;
        totalVolume += p->built.volume;
    }
    const glm::vec3 scale = lossyScale(object.transform());
    glm::vec3 com(0.0f);
    if (rb->centerOfMass)
        com = *rb->centerOfMass * scale;
    else if (totalVolume > 0.0f)
        com = weighted / totalVolume;
    if (com != body.com) ++body.comVersion;
    body.com = com;

    float mass = rb->mass;
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        if (!body.body || rb->mass != body.settings.mass)  // once per value
            log::warn("Physics: RigidBody on {}: mass {} is not positive; using 0.001", object.name,
                      mass);
        mass = 0.001f;
    }

    // Inertia: each part's own, turned into the body frame and moved to the centre of mass
    // (parallel axes); the diagonal of the sum is what Bullet takes.
    glm::mat3 inertia(0.0f);
    body.compound = std::make_unique<btCompoundShape>();
    body.actor.parts.clear();
    for (ColliderReg* p : parts) {
        const float share = totalVolume > 0.0f ? mass * p->built.volume / totalVolume
                                               : mass / static_cast<float>(parts.size());
        btVector3 local(0, 0, 0);
        p->built.shape->calculateLocalInertia(share, local);
        const glm::mat3 r = glm::mat3_cast(p->localRotation);
        glm::mat3 own = r *
                        glm::mat3(glm::vec3(local.x(), 0, 0), glm::vec3(0, local.y(), 0),
                                  glm::vec3(0, 0, local.z())) *
                        glm::transpose(r);
        const glm::vec3 d = p->localPosition + p->localRotation * p->built.centroid - com;
        own += share * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
        inertia += own;
        body.compound->addChildShape(toBt(p->localPosition - com, p->localRotation),
                                     p->built.shape.get());
        body.actor.parts.push_back(Part{p->component, p->serial, p->layer});
    }
    btVector3 diagonal(inertia[0][0], inertia[1][1], inertia[2][2]);
    if (parts.empty()) diagonal = btVector3(0.1f, 0.1f, 0.1f) * mass;  // a 0.5 m ball's
    const float floor = 1e-6f * mass;
    diagonal.setMax(btVector3(floor, floor, floor));

    btCollisionShape* shape = parts.empty() ? static_cast<btCollisionShape*>(&body.empty)
                                            : static_cast<btCollisionShape*>(body.compound.get());
    const bool kinematic = rb->isKinematic;
    if (!body.body) {
        btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0.0f : mass, nullptr, shape,
                                                      kinematic ? btVector3(0, 0, 0) : diagonal);
        body.body = std::make_unique<btRigidBody>(info);
        body.body->setUserPointer(&body.actor);
        body.body->setFlags(body.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    } else {
        body.body->setCollisionShape(shape);
        if (kinematic) {
            body.body->setMassProps(0.0f, btVector3(0, 0, 0));
        } else {
            body.body->setMassProps(mass, diagonal);
        }
    }
    btRigidBody& b = *body.body;
    int flags = b.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.setCollisionFlags(flags);
    b.setActivationState(DISABLE_DEACTIVATION);
    b.updateInertiaTensor();
    float friction = parts.empty() ? 0.6f : 0.0f;
    for (ColliderReg* p : parts) friction = std::max(friction, p->component->friction);
    b.setFriction(friction);

    // The rest of the settings, from scratch.
    BodySettings& s = body.settings;
    s.kinematic = kinematic;
    s.mass = rb->mass;
    s.centerOfMass = rb->centerOfMass;
    s.drag = rb->drag;
    s.angularDrag = rb->angularDrag;
    s.gravity = rb->useGravity;
    s.constraints = rb->constraints;
    b.setDamping(bulletDamping(rb->drag), bulletDamping(rb->angularDrag));
    b.setLinearFactor(linearFactor(rb->constraints));
    b.setAngularFactor(angularFactor(rb->constraints));
    b.setGravity(btVector3(0.0f, rb->useGravity ? PhysicsWorld::kGravityY : 0.0f, 0.0f));
    if (kinematic) {
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        b.setLinearVelocity(b.getLinearVelocity() * linearFactor(rb->constraints));
        b.setAngularVelocity(b.getAngularVelocity() * angularFactor(rb->constraints));
    }

    // Where the object is now.
    const Transform& t = object.transform();
    body.writtenPosition = t.position();
    body.writtenRotation = t.rotation();
    const btTransform pose = toBt(body.writtenPosition, body.writtenRotation) *
                             btTransform(btQuaternion::getIdentity(), toBt(com));
    b.setWorldTransform(pose);
    b.setInterpolationWorldTransform(pose);

    body.actor.dynamic = !kinematic;
    world.addRigidBody(&b);
    body.inWorld = true;
    body.dirty = false;
}

void WorldState::dropBody(BodyReg& body) {
    // Joints on it let go first: a constraint must never outlive its bodies.
    for (auto& [serial, joint] : joints)
        if (joint->constraint && (joint->own == body.serial || joint->connected == body.serial))
            removeConstraint(*joint);
    // Its parts become static (or free triggers) at the next sync.
    for (auto& [serial, reg] : colliders) {
        if (reg->placed && reg->body == body.serial) {
            if (reg->object) {
                world.removeCollisionObject(reg->object.get());
                reg->object.reset();
            }
            reg->placed = false;
        }
    }
    if (body.inWorld) world.removeRigidBody(body.body.get());
    body.inWorld = false;
    body.body.reset();
    body.compound.reset();
    structureDirty = true;
}

// --- joints ---------------------------------------------------------------------------------

void WorldState::syncJoints() {
    for (auto& [serial, regPtr] : joints) {
        JointReg& reg = *regPtr;
        Joint* joint = reg.component.get();
        if (!joint || joint->broken()) {
            removeConstraint(reg);
            continue;
        }
        RigidBody* ownBody = joint->gameObject().getComponent<RigidBody>();
        BodyReg* own = ownBody ? findBody(ownBody->handle().serial) : nullptr;
        if (!own) {
            if (!reg.warned)
                log::warn("Physics: {} on {}: no RigidBody on its object; the joint holds nothing",
                          joint->className(), joint->gameObject().name);
            reg.warned = true;
            removeConstraint(reg);
            continue;
        }
        // A connected body that was set and has since been destroyed holds nothing: never the
        // world instead.
        const bool toWorld = joint->connectedBody.handle().serial == 0;
        RigidBody* otherBody = toWorld ? nullptr : joint->connectedBody.get();
        BodyReg* connected = otherBody ? findBody(otherBody->handle().serial) : nullptr;
        const bool ready =
            own->inWorld && (toWorld || (connected && connected->inWorld)) && connected != own;
        if (!ready) {
            removeConstraint(reg);
            continue;
        }
        const std::uint64_t connectedSerial = connected ? connected->serial : 0;
        const bool collisionsOff = !joint->enableCollision;
        if (reg.constraint && (reg.own != own->serial || reg.connected != connectedSerial ||
                               reg.collisionsOff != collisionsOff)) {
            removeConstraint(reg);
        }
        if (reg.own != own->serial || reg.connected != connectedSerial) reg.framed = false;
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
        if (reg.applied == axes) continue;
        reg.applied = axes;
        btGeneric6DofSpring2Constraint& c = *reg.constraint;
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
                c.setStiffness(i, std::max(0.0f, axes.stiffness[k]));
                c.setDamping(i, std::max(0.0f, axes.damping[k]));
                c.setEquilibriumPoint(i, target);
            }
        }
    }
}

void WorldState::makeConstraint(JointReg& reg, Joint& joint, BodyReg& own, BodyReg* connected) {
    if (!reg.framed) {
        // The joint's frame where it stands now: in the own object's frame (unscaled pose), and
        // the same frame seen from the connected object, or from the world.
        const Transform& t = joint.gameObject().transform();
        const btTransform frame(jointBasis(joint.axis, joint.secondaryAxis),
                                toBt(joint.anchor * lossyScale(t)));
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
    // syncJoints).
    reg.constraint =
        std::make_unique<btGeneric6DofSpring2Constraint>(a, *own.body, frameA, frameB, RO_XYZ);
    reg.own = own.serial;
    reg.connected = connected ? connected->serial : 0;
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

// --- poses ----------------------------------------------------------------------------------

void WorldState::syncPoses() {
    for (auto& [serial, body] : bodies) {
        if (!body->inWorld) continue;
        const Transform& t = body->component->gameObject().transform();
        const glm::vec3 position = t.position();
        const glm::quat rotation = t.rotation();
        if (position == body->writtenPosition && rotation == body->writtenRotation) continue;
        // A kinematic body follows its Transform (Bullet derives its velocity from the move);
        // a dynamic one moved by game code is teleported, keeping its velocity.
        const btTransform pose =
            toBt(position, rotation) * btTransform(btQuaternion::getIdentity(), toBt(body->com));
        body->body->setWorldTransform(pose);
        if (!body->kinematic()) body->body->setInterpolationWorldTransform(pose);
        body->writtenPosition = position;
        body->writtenRotation = rotation;
    }
    // Static colliders and triggers: placeColliders has just read where their Transforms are.
    for (auto& [serial, reg] : colliders) {
        if (!reg->object) continue;
        if (reg->targetPosition == reg->worldPosition && reg->targetRotation == reg->worldRotation)
            continue;
        reg->object->setWorldTransform(toBt(reg->targetPosition, reg->targetRotation));
        world.updateSingleAabb(reg->object.get());
        reg->worldPosition = reg->targetPosition;
        reg->worldRotation = reg->targetRotation;
    }
}

}  // namespace platform::physics_internal
