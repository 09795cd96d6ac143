// The course scene "Gameplay": what opening it costs with all fifteen course groups in it, and
// what one fixed step of the whole engine costs on the busiest course next to Bullet stepping the
// same bodies alone.
//
//   BM_LoadGameplay                    switching to "Gameplay" and running its first frame (the
//                                      data files read, the fifteen groups built, one shown);
//                                      objects = the scene's objects
//   BM_CourseStepEngineVsBareBullet    the course with the most bodies in its world, ridden from
//                                      OK with nobody on the controls: an engine frame holding one
//                                      fixed step, then a bare Bullet step of the same world, in
//                                      turns; engine_us, bare_us, ratio, course, bodies
//
// The course's clock ends the run after its time limit, which unloads the world: it is looked up
// after every frame and the course reopened (outside the timing) when it has gone.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/engine_wiring.hpp"
#include "course/hud_camera_script.hpp"
#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/world_state.hpp"
#include "platform/store/progress_store.hpp"
#include "scenes/scene_list.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kCourse[] = "Gameplay";

std::filesystem::path storePath() {
    return std::filesystem::temp_directory_path() /
           ("stunt-bench-course-" + std::to_string(getpid()) + ".db");
}

std::unique_ptr<platform::Engine> makeEngine() {
    platform::log::setConsoleLevel(spdlog::level::err);
    std::filesystem::remove(storePath());
    auto engine = std::make_unique<platform::Engine>(game::gameEngineConfig(storePath()));
    game::registerScenes(engine->scenes());
    engine->store().setInt("Vehicle", 1);
    engine->store().setInt("CheckPoint", 0);
    engine->scenes().switchNow("TestTrack");  // somewhere else to come from
    return engine;
}

/// The open course's Bullet world, or nullptr once the course has gone.
btDiscreteDynamicsWorld* courseWorld(platform::Engine& engine) {
    if (engine.scenes().activeName() != kCourse) return nullptr;
    platform::PhysicsWorld* world = platform::PhysicsWorld::find(engine.scenes().active());
    return world ? &world->state().world : nullptr;
}

/// Course `level` opened, past its objective, a second into the ride.
void startCourse(platform::Engine& engine, int level) {
    engine.store().setInt("Level", level);
    engine.store().setInt("CheckPoint", 0);
    engine.scenes().switchNow(kCourse);
    engine.frame(0.02);
    game::HudCameraScript::instance->ok();
    engine.runSeconds(1.0);
}

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void BM_LoadGameplay(benchmark::State& state) {
    auto engine = makeEngine();
    engine->store().setInt("Level", 15);
    std::size_t objects = 0;
    for (auto _ : state) {
        engine->scenes().switchNow(kCourse);
        engine->frame(0.02);
        objects = engine->scenes().active().objects().size();
        state.PauseTiming();
        engine->scenes().switchNow("TestTrack");
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
    engine.reset();
    std::filesystem::remove(storePath());
}
BENCHMARK(BM_LoadGameplay)->Unit(benchmark::kMillisecond);

/// The course whose world holds the most collision objects once it is shown.
int busiestCourse(platform::Engine& engine, int& bodies) {
    int best = 1;
    bodies = 0;
    for (int level = 1; level <= 15; ++level) {
        startCourse(engine, level);
        btDiscreteDynamicsWorld* world = courseWorld(engine);
        const int n = world ? world->getNumCollisionObjects() : 0;
        if (n > bodies) {
            bodies = n;
            best = level;
        }
    }
    return best;
}

[[gnu::noinline]] void stepBare(btDiscreteDynamicsWorld& world) {
    world.stepSimulation(0.02f, 0, 0.02f);
}
[[gnu::noinline]] bool takeTurns(platform::Engine& engine, double& engineTime, double& bareTime) {
    const auto a = Clock::now();
    engine.frame(0.02);
    const auto b = Clock::now();
    btDiscreteDynamicsWorld* world = courseWorld(engine);
    if (!world) return false;
    stepBare(*world);
    const auto c = Clock::now();
    engineTime += seconds(b - a);
    bareTime += seconds(c - b);
    return true;
}

void BM_CourseStepEngineVsBareBullet(benchmark::State& state) {
    auto engine = makeEngine();
    int bodies = 0;
    const int level = busiestCourse(*engine, bodies);
    startCourse(*engine, level);
    double engineTime = 0, bareTime = 0;
    int reopened = 0;
    for (auto _ : state) {
        if (!takeTurns(*engine, engineTime, bareTime)) {
            state.PauseTiming();
            startCourse(*engine, level);
            ++reopened;
            state.ResumeTiming();
        }
    }
    const double n = static_cast<double>(state.iterations() - reopened);
    state.counters["engine_us"] = engineTime / n * 1e6;
    state.counters["bare_us"] = bareTime / n * 1e6;
    state.counters["ratio"] = bareTime > 0 ? engineTime / bareTime : 0.0;
    state.counters["course"] = level;
    state.counters["bodies"] = bodies;
    state.counters["reopened"] = reopened;
    engine.reset();
    std::filesystem::remove(storePath());
}
BENCHMARK(BM_CourseStepEngineVsBareBullet)->Unit(benchmark::kMicrosecond);

}  // namespace
