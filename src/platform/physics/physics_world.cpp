#include "platform/physics/physics_world.hpp"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/base/log.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/bullet_math.hpp"
#include "platform/physics/world_state.hpp"

namespace platform {

namespace {
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
}  // namespace

namespace physics_internal {

namespace {

/// Clamps the body's spin to its maximum angular velocity.
void clampSpin(btRigidBody& body, float maxAngularVelocity) {
    const btScalar limit = std::max(0.0f, maxAngularVelocity);
    const btScalar spin = body.getAngularVelocity().length();
    if (spin > limit) body.setAngularVelocity(body.getAngularVelocity() * (limit / spin));
}

}  // namespace

WorldState::WorldState(Scene& owner) : scene(owner), sceneName(owner.name()) {
    world.setGravity(btVector3(0.0f, PhysicsWorld::kGravityY, 0.0f));
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
    // Static colliders sleep and are re-boxed only when they move.
    world.setForceUpdateAllAabbs(false);
    // A bike is light parts hung on a heavier frame and a rider on joints: the default ten
    // solver passes leave the joints sagging under load, thirty hold them.
    world.getSolverInfo().m_numIterations = PhysicsWorld::kSolverIterations;
}

WorldState::~WorldState() {
    // Bullet objects leave the world before they are freed; the world goes last.
    int left = 0;
    for (auto& [serial, joint] : joints) removeConstraint(*joint);
    for (auto& [serial, body] : bodies) {
        if (body->inWorld) world.removeRigidBody(body->body.get());
        body->inWorld = false;
        ++left;
    }
    for (auto& [serial, reg] : colliders) {
        if (reg->collision) world.removeCollisionObject(reg->collision.get());
        reg->collision.reset();
        if (GameObject* owner = reg->owner.get()) owner->transform().unwatch();
        ++left;
    }
    // Scene unload takes every component out first; what is left was kept alive past its scene.
    if (left > 0)
        log::warn("Physics",
                  "the world of scene '{}' went with {} bodies and colliders still in it",
                  sceneName, left);
    *alive = false;
}

void WorldState::step(float dt) {
    sync(true);

    // Going into the step: pending accelerations, frozen motions, the spin limit.
    for (auto& [serial, reg] : bodies) {
        if (!reg->inWorld || reg->kinematic()) continue;
        btRigidBody& b = *reg->body;
        const RigidBody& rb = *reg->component;
        b.setLinearVelocity((b.getLinearVelocity() + toBt(reg->pendingAcceleration * dt)) *
                            b.getLinearFactor());
        b.setAngularVelocity((b.getAngularVelocity() + toBt(reg->pendingAngularAcceleration * dt)) *
                             b.getAngularFactor());
        reg->pendingAcceleration = glm::vec3(0.0f);
        reg->pendingAngularAcceleration = glm::vec3(0.0f);
        clampSpin(b, rb.maxAngularVelocity);
        reg->velocityBeforeStep = toGlm(b.getLinearVelocity());
    }

    // Exactly one step: no sub-stepping, no interpolation.
    if (bulletSeconds) {
        const double before = threadCpuSeconds();
        world.stepSimulation(dt, 0, dt);
        *bulletSeconds += threadCpuSeconds() - before;
    } else {
        world.stepSimulation(dt, 0, dt);
    }
    ++steps;

    // Out of it: the same limits again, then the poses go to the Transforms.
    for (auto& [serial, reg] : bodies) {
        if (!reg->inWorld || reg->kinematic()) continue;
        btRigidBody& b = *reg->body;
        b.setLinearVelocity(b.getLinearVelocity() * b.getLinearFactor());
        b.setAngularVelocity(b.getAngularVelocity() * b.getAngularFactor());
        clampSpin(b, reg->component->maxAngularVelocity);
    }
    writeBodyPoses();

    collectAndDeliverEvents();
}

}  // namespace physics_internal

PhysicsWorld& PhysicsWorld::of(Scene& scene) {
    if (PhysicsWorld* w = scene.system<PhysicsWorld>()) return *w;
    return scene.addSystem<PhysicsWorld>(scene);
}

PhysicsWorld* PhysicsWorld::find(const Scene& scene) {
    return scene.system<PhysicsWorld>();
}

PhysicsWorld::PhysicsWorld(Scene& scene)
    : state_(std::make_unique<physics_internal::WorldState>(scene)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::fixedStep(float dt) {
    state_->step(dt);
}

void PhysicsWorld::sync() {
    state_->sync(false);
}

std::uint64_t PhysicsWorld::stepCount() const {
    return state_->steps;
}

PhysicsWorld::Counts PhysicsWorld::counts() {
    state_->sync(false);
    Counts c;
    for (auto& [serial, body] : state_->bodies)
        if (body->inWorld) ++c.bodies;
    for (auto& [serial, reg] : state_->colliders) {
        if (!reg->collision) continue;
        if (reg->trigger)
            ++c.triggers;
        else
            ++c.staticColliders;
    }
    for (auto& [serial, joint] : state_->joints)
        if (joint->constraint) ++c.joints;
    return c;
}

}  // namespace platform
