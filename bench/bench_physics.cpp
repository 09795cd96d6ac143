// One physics step of a bike-sized rig (16 bodies and 13 joints lying on the ground), through the
// engine and in a bare Bullet world holding the same bodies, on tracks of growing size.
//
//   BareBulletStep        Bullet alone: the rig, the same solver passes, stepSimulation(0.02,
//                         0, 0.02)
//   PhysicsWorldStep      the scene's PhysicsWorld::fixedStep: sync with the components, the
//                         step, poses back to the Transforms, the contact scan for events
//   EngineFrameOneStep    Engine::frame(0.02), which holds exactly one fixed step, with every
//                         other pass of the frame
//   EngineVsBareOnTrack/N the rig on a track of N static pieces, an engine frame and a bare
//                         Bullet step of the same bodies taken in turns, so that both see the
//                         same machine; reports engine_us, bare_us and ratio (target: a ratio
//                         within 1.10 at 10, 1,000 and 10,000 pieces)
//
// The bare worlds are set up as the engine sets up its own (gravity, solver passes, static
// pieces that sleep and keep their bounding boxes): the ratio is what the engine adds, not a
// difference in Bullet settings. The bare baseline is part of the program, never optional: a
// ratio without it means nothing, so a missing Bullet is a build error.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/engine_wiring.hpp"
#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/physics.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLinks = 14;  // hinged in a chain: 13 joints
constexpr int kBalls = 2;   // loose, to make 16 bodies
constexpr float kStep = platform::Time::kFixedDeltaTime;
const glm::vec3 kLinkSize{0.5f, 0.2f, 0.3f};
const glm::vec3 kPieceSize{4.0f, 1.0f, 3.0f};

glm::vec3 linkPosition(int i) {
    return {i * 0.55f, 0.1f, 0.0f};
}
glm::vec3 ballPosition(int i) {
    return {i * 2.0f, 0.3f, 1.0f};
}
/// Track pieces in rows of a hundred beyond the ground the rig lies on, as a level lays out its
/// terrain: none of them near the rig, so the work they cost is bookkeeping alone.
glm::vec3 piecePosition(int i) {
    return {40.0f + static_cast<float>(i % 100) * 4.0f, -0.5f, static_cast<float>(i / 100) * 3.0f};
}

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// --- the rig as scene content -----------------------------------------------------------------

void buildRig(platform::Scene& s) {
    platform::GameObject& ground = s.createObject("Ground");
    ground.transform().setLocalPosition({0, -0.5f, 0});
    ground.addComponent<platform::BoxCollider>().size = {60, 1, 60};
    platform::GameObject* previous = nullptr;
    for (int i = 0; i < kLinks; ++i) {
        platform::GameObject& link = s.createObject("Link" + std::to_string(i));
        link.transform().setLocalPosition(linkPosition(i));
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
        ball.transform().setLocalPosition(ballPosition(i));
        ball.addComponent<platform::SphereCollider>().radius = 0.3f;
        ball.addComponent<platform::RigidBody>();
    }
}

/// The rig and `pieces` static track pieces under one parent, the way the level builder lays
/// them out.
platform::SceneBuilder rigOnTrack(int pieces) {
    return [pieces](platform::Scene& s) {
        buildRig(s);
        platform::GameObject& terrain = s.createObject("Terrain");
        for (int i = 0; i < pieces; ++i) {
            platform::GameObject& piece = s.createObject("Piece" + std::to_string(i), &terrain);
            piece.transform().setLocalPosition(piecePosition(i));
            piece.addComponent<platform::BoxCollider>().size = kPieceSize;
        }
    };
}

/// An engine with the rig's scene open and settled.
struct EngineRig {
    // One store per process: benchmark runs may go side by side.
    std::filesystem::path store = std::filesystem::temp_directory_path() /
                                  ("stunt-bench-physics-" + std::to_string(getpid()) + ".db");
    std::unique_ptr<platform::Engine> engine;

    explicit EngineRig(platform::SceneBuilder build = buildRig) {
        platform::log::setConsoleLevel(spdlog::level::warn);
        std::filesystem::remove(store);
        engine = std::make_unique<platform::Engine>(game::gameEngineConfig(store));
        engine->scenes().registerScene("Rig", std::move(build));
        engine->scenes().switchNow("Rig");
        for (int i = 0; i < 100; ++i) engine->frame(kStep);
    }
    ~EngineRig() {
        engine.reset();
        std::filesystem::remove(store);
    }
    /// Looked up on each use: nothing outside the scene keeps a pointer into it.
    platform::PhysicsWorld& world() {
        return platform::PhysicsWorld::of(engine->scenes().active());
    }
};

// --- the same rig in a bare Bullet world ------------------------------------------------------

struct BareRig {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape groundShape{btVector3(30, 0.5f, 30)};
    btBoxShape linkShape{btVector3(kLinkSize.x / 2, kLinkSize.y / 2, kLinkSize.z / 2)};
    btBoxShape pieceShape{btVector3(kPieceSize.x / 2, kPieceSize.y / 2, kPieceSize.z / 2)};
    btSphereShape ballShape{0.3f};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> joints;

    btRigidBody& add(btCollisionShape& shape, float mass, const glm::vec3& at) {
        btVector3 inertia(0, 0, 0);
        shape.calculateLocalInertia(mass, inertia);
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

    void addStatic(btCollisionShape& shape, const glm::vec3& at) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(&shape);
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        object->setActivationState(ISLAND_SLEEPING);
        object->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
        world.addCollisionObject(object.get());
        statics.push_back(std::move(object));
    }

    explicit BareRig(int pieces = 0) {
        world.setGravity(btVector3(0, platform::PhysicsWorld::kGravityY, 0));
        world.setForceUpdateAllAabbs(false);
        world.getSolverInfo().m_numIterations = platform::PhysicsWorld::kSolverIterations;
        addStatic(groundShape, {0, -0.5f, 0});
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
        for (int i = 0; i < pieces; ++i) addStatic(pieceShape, piecePosition(i));
        for (int i = 0; i < 100; ++i) step();
    }
    ~BareRig() {
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& s : statics) world.removeCollisionObject(s.get());
    }
    BareRig(const BareRig&) = delete;
    BareRig& operator=(const BareRig&) = delete;

    /// Out of line, so that a profiler (callgrind --toggle-collect) can count it alone.
    [[gnu::noinline]] void step() { world.stepSimulation(kStep, 0, kStep); }
};

void BareBulletStep(benchmark::State& state) {
    BareRig rig;
    for (auto _ : state) rig.step();
    state.counters["bodies"] = static_cast<double>(rig.bodies.size());
    state.counters["joints"] = static_cast<double>(rig.joints.size());
}
BENCHMARK(BareBulletStep)->Unit(benchmark::kMicrosecond);

void PhysicsWorldStep(benchmark::State& state) {
    EngineRig rig;
    for (auto _ : state) rig.world().fixedStep(kStep);
    const auto counts = rig.world().counts();
    state.counters["bodies"] = counts.bodies;
    state.counters["joints"] = counts.joints;
}
BENCHMARK(PhysicsWorldStep)->Unit(benchmark::kMicrosecond);

void EngineFrameOneStep(benchmark::State& state) {
    EngineRig rig;
    const std::uint64_t before = rig.world().stepCount();
    for (auto _ : state) rig.engine->frame(kStep);
    state.counters["steps_per_frame"] = static_cast<double>(rig.world().stepCount() - before) /
                                        static_cast<double>(state.iterations());
}
BENCHMARK(EngineFrameOneStep)->Unit(benchmark::kMicrosecond);

/// One engine frame and one bare step, timed. Out of line for callgrind's --toggle-collect: the
/// instruction counts of Engine::frame and BareRig::step inside it give a ratio without noise.
[[gnu::noinline]] void takeTurns(EngineRig& rig, BareRig& bare, double& engineTime,
                                 double& bareTime) {
    const auto a = Clock::now();
    rig.engine->frame(kStep);
    const auto b = Clock::now();
    bare.step();
    const auto c = Clock::now();
    engineTime += seconds(b - a);
    bareTime += seconds(c - b);
}

void EngineVsBareOnTrack(benchmark::State& state) {
    const int pieces = static_cast<int>(state.range(0));
    EngineRig rig(rigOnTrack(pieces));
    BareRig bare(pieces);
    double engineTime = 0, bareTime = 0;
    for (auto _ : state) takeTurns(rig, bare, engineTime, bareTime);
    const double n = static_cast<double>(state.iterations());
    state.counters["static"] = rig.world().counts().staticColliders;
    state.counters["engine_us"] = engineTime / n * 1e6;
    state.counters["bare_us"] = bareTime / n * 1e6;
    state.counters["ratio"] = bareTime > 0 ? engineTime / bareTime : 0.0;
}
BENCHMARK(EngineVsBareOnTrack)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
