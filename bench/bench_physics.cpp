// One physics step of a bike-sized rig: 16 bodies and 13 joints lying on the ground.
//
//   BareBulletStep      Bullet alone: the same bodies and constraints, the same solver passes,
//                       stepped with stepSimulation(0.02, 0, 0.02)
//   PhysicsWorldStep    the scene's PhysicsWorld::fixedStep: sync with the components, the step,
//                       poses back to the Transforms, the contact scan for events
//   PhysicsWorldStepOnTrack  the same with a hundred static track pieces in the scene
//   EngineFrameOneStep  Engine::frame(0.02), which holds exactly one fixed step, with every other
//                       pass of the frame (fixedUpdate, update, ... on the rig's components)
//
// Needs: the game libraries (platform) and Google Benchmark; the bare world also needs Bullet's
// headers (link Bullet::Bullet), and is left out when they are not on the include path.

#include <benchmark/benchmark.h>

#if __has_include(<btBulletDynamicsCommon.h>)
#include <btBulletDynamicsCommon.h>
#define STUNT_BENCH_BARE_BULLET 1
#endif

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/physics.hpp"

namespace {

constexpr int kLinks = 14;  // hinged in a chain: 13 joints
constexpr int kBalls = 2;   // loose, to make 16 bodies
constexpr float kStep = platform::Time::kFixedDeltaTime;
const glm::vec3 kLinkSize{0.5f, 0.2f, 0.3f};

glm::vec3 linkPosition(int i) {
    return {i * 0.55f, 0.1f, 0.0f};
}
glm::vec3 ballPosition(int i) {
    return {i * 2.0f, 0.3f, 1.0f};
}

// --- the rig as scene content -----------------------------------------------------------------

void buildRig(platform::Scene& s) {
    platform::GameObject& ground = s.createObject("Ground");
    ground.transform().localPosition = {0, -0.5f, 0};
    ground.addComponent<platform::BoxCollider>().size = {60, 1, 60};
    platform::GameObject* previous = nullptr;
    for (int i = 0; i < kLinks; ++i) {
        platform::GameObject& link = s.createObject("Link" + std::to_string(i));
        link.transform().localPosition = linkPosition(i);
        link.addComponent<platform::BoxCollider>().size = kLinkSize;
        link.addComponent<platform::RigidBody>();
        if (previous) {
            auto& hinge = link.addComponent<platform::HingeJoint>();
            hinge.connectedBody = platform::Ref(previous->getComponent<platform::RigidBody>());
            hinge.anchor = {-0.275f, 0, 0};
            hinge.axis = {0, 0, 1};
        }
        previous = &link;
    }
    for (int i = 0; i < kBalls; ++i) {
        platform::GameObject& ball = s.createObject("Ball" + std::to_string(i));
        ball.transform().localPosition = ballPosition(i);
        ball.addComponent<platform::SphereCollider>().radius = 0.3f;
        ball.addComponent<platform::RigidBody>();
    }
}

/// The rig on a level-sized track: a hundred static pieces under one parent, the way the level
/// builder lays them out (each piece's fields are checked every step for edits).
void buildRigOnTrack(platform::Scene& s) {
    buildRig(s);
    platform::GameObject& terrain = s.createObject("Terrain");
    for (int i = 0; i < 100; ++i) {
        platform::GameObject& piece = s.createObject("Piece" + std::to_string(i), &terrain);
        piece.transform().localPosition = {40.0f + i * 4.0f, -0.5f, 0.0f};
        piece.addComponent<platform::BoxCollider>().size = {4, 1, 3};
    }
}

/// An engine with the rig's scene open and settled.
struct EngineRig {
    std::filesystem::path store = std::filesystem::temp_directory_path() / "stunt-bench-physics.db";
    std::unique_ptr<platform::Engine> engine;

    explicit EngineRig(platform::SceneBuilder build = buildRig) {
        platform::log::setConsoleLevel(spdlog::level::warn);
        std::filesystem::remove(store);
        engine = std::make_unique<platform::Engine>(platform::EngineConfig{.storePath = store});
        engine->scenes().registerScene("Rig", std::move(build));
        engine->scenes().switchNow("Rig");
        for (int i = 0; i < 100; ++i) engine->frame(kStep);
    }
    ~EngineRig() {
        engine.reset();
        std::filesystem::remove(store);
    }
    platform::PhysicsWorld& world() {
        return platform::PhysicsWorld::of(engine->scenes().active());
    }
};

// --- the same rig in a bare Bullet world ------------------------------------------------------

#ifdef STUNT_BENCH_BARE_BULLET

struct BareRig {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape groundShape{btVector3(30, 0.5f, 30)};
    btBoxShape linkShape{btVector3(kLinkSize.x / 2, kLinkSize.y / 2, kLinkSize.z / 2)};
    btSphereShape ballShape{0.3f};
    std::unique_ptr<btRigidBody> ground;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> joints;

    btRigidBody& add(btCollisionShape& shape, float mass, const glm::vec3& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        auto body = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, &shape, inertia));
        body->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
        body->setActivationState(DISABLE_DEACTIVATION);
        body->setDamping(0, 0.05f);
        world.addRigidBody(body.get());
        bodies.push_back(std::move(body));
        return *bodies.back();
    }

    BareRig() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getSolverInfo().m_numIterations = platform::PhysicsWorld::kSolverIterations;
        ground = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape));
        ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world.addRigidBody(ground.get());
        btRigidBody* previous = nullptr;
        for (int i = 0; i < kLinks; ++i) {
            btRigidBody& link = add(linkShape, 1, linkPosition(i));
            if (previous) {
                // The hinge about z between neighbours, as the engine makes it (x: hinge axis).
                btMatrix3x3 basis(0, 0, 1, 0, 1, 0, -1, 0, 0);
                const btTransform inLink(basis, btVector3(-0.275f, 0, 0));
                const btTransform inPrevious(basis, btVector3(0.275f, 0, 0));
                auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(*previous, link,
                                                                              inPrevious, inLink);
                for (int a = 0; a < 6; ++a) joint->setLimit(a, 0, 0);
                joint->setLimit(3, 1, -1);
                world.addConstraint(joint.get(), true);
                joints.push_back(std::move(joint));
            }
            previous = &link;
        }
        for (int i = 0; i < kBalls; ++i) add(ballShape, 1, ballPosition(i));
        for (int i = 0; i < 100; ++i) world.stepSimulation(kStep, 0, kStep);
    }
    ~BareRig() {
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeRigidBody(ground.get());
    }
};

void BareBulletStep(benchmark::State& state) {
    BareRig rig;
    for (auto _ : state) rig.world.stepSimulation(kStep, 0, kStep);
    state.counters["bodies"] = static_cast<double>(rig.bodies.size());
    state.counters["joints"] = static_cast<double>(rig.joints.size());
}
BENCHMARK(BareBulletStep)->Unit(benchmark::kMicrosecond);
#endif

void PhysicsWorldStep(benchmark::State& state) {
    EngineRig rig;
    platform::PhysicsWorld& world = rig.world();
    for (auto _ : state) world.fixedStep(kStep);
    const auto counts = world.counts();
    state.counters["bodies"] = counts.bodies;
    state.counters["joints"] = counts.joints;
}
BENCHMARK(PhysicsWorldStep)->Unit(benchmark::kMicrosecond);

void PhysicsWorldStepOnTrack(benchmark::State& state) {
    EngineRig rig(buildRigOnTrack);
    platform::PhysicsWorld& world = rig.world();
    for (auto _ : state) world.fixedStep(kStep);
    state.counters["static"] = world.counts().staticColliders;
}
BENCHMARK(PhysicsWorldStepOnTrack)->Unit(benchmark::kMicrosecond);

void EngineFrameOneStep(benchmark::State& state) {
    EngineRig rig;
    const std::uint64_t before = rig.world().stepCount();
    for (auto _ : state) rig.engine->frame(kStep);
    state.counters["steps_per_frame"] = static_cast<double>(rig.world().stepCount() - before) /
                                        static_cast<double>(state.iterations());
}
BENCHMARK(EngineFrameOneStep)->Unit(benchmark::kMicrosecond);

}  // namespace
