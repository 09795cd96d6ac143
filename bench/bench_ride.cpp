// A level with the bike: what one fixed step of the whole engine costs next to Bullet stepping
// the same bodies alone, and how much faster than real time a whole test-track ride simulates.
//
//   BM_LevelStepEngineVsBareBullet  Level 1 with the bike standing at the start: an engine frame
//                                   holding one fixed step, then a bare Bullet step of the
//                                   level's own world, in turns; engine_us, bare_us, ratio
//   BM_TestTrackRide                the autopilot rides the test track to the results screen;
//                                   x_realtime is simulated seconds over wall seconds,
//                                   x_realtime_cpu over this process's CPU seconds (target: 300
//                                   or more)
//   BM_WholeRideOverBareBullet/n    a whole headless ride, start-up included: the engine made,
//                                   the scene built, the autopilot riding it to the results (n:
//                                   Level 1, Level 12, or 115 for course 15), against the CPU
//                                   Bullet's own steps of that very ride took (the same bodies,
//                                   the same steps); engine_ms, bare_ms, steps, ratio (goal:
//                                   1.15 or less)
//
// Nothing here keeps a pointer into a scene: Level 1's timer ends the level after about 55 s of
// game time and unloads its world, so the world is looked up again after every frame and the
// level reopened (outside the timing) when it has gone.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "app/engine_wiring.hpp"
#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/world_state.hpp"
#include "platform/store/progress_store.hpp"
#include "riding/autopilot.hpp"
#include "riding/motorcycle_controller.hpp"
#include "scenes/scene_list.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kLevel[] = "Level1";

std::filesystem::path storePath() {
    // One store per process: benchmark runs may go side by side.
    return std::filesystem::temp_directory_path() /
           ("stunt-bench-ride-" + std::to_string(getpid()) + ".db");
}

std::unique_ptr<platform::Engine> openRide(const char* scene) {
    platform::log::setConsoleLevel(spdlog::level::err);
    std::filesystem::remove(storePath());
    auto engine = std::make_unique<platform::Engine>(game::gameEngineConfig(storePath()));
    game::registerScenes(engine->scenes());
    engine->store().setInt("Vehicle", 1);
    engine->store().setInt("Level", 1);
    engine->scenes().switchNow(scene);
    return engine;
}

/// Level 1 opened again, past the countdown, the bike standing at the start.
void startLevel(platform::Engine& engine) {
    engine.scenes().switchNow(kLevel);
    engine.runSeconds(7.0);
}

/// The open level's Bullet world, or nullptr once the level has gone.
btDiscreteDynamicsWorld* levelWorld(platform::Engine& engine) {
    if (engine.scenes().activeName() != kLevel) return nullptr;
    platform::PhysicsWorld* world = platform::PhysicsWorld::find(engine.scenes().active());
    return world ? &world->state().world : nullptr;
}

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

/// One engine frame, then (if the level is still open) one bare step of its world; false when
/// the frame ended the level. Out of line for callgrind's --toggle-collect, which counts
/// Engine::frame and stepBare inside it for a ratio without timing noise.
[[gnu::noinline]] void stepBare(btDiscreteDynamicsWorld& world) {
    world.stepSimulation(0.02f, 0, 0.02f);
}
[[gnu::noinline]] bool takeTurns(platform::Engine& engine, double& engineTime, double& bareTime) {
    const auto a = Clock::now();
    engine.frame(0.02);
    const auto b = Clock::now();
    btDiscreteDynamicsWorld* world = levelWorld(engine);
    if (!world) return false;
    stepBare(*world);
    const auto c = Clock::now();
    engineTime += seconds(b - a);
    bareTime += seconds(c - b);
    return true;
}

/// Alternates a whole engine frame holding exactly one fixed step with a bare Bullet step of the
/// same world, and reports both and their ratio. The bare steps move the bodies on as well, which
/// the engine takes in its stride: it only teleports bodies whose Transforms game code moved.
void BM_LevelStepEngineVsBareBullet(benchmark::State& state) {
    auto engine = openRide(kLevel);
    startLevel(*engine);
    double engineTime = 0, bareTime = 0;
    int reopened = 0;
    for (auto _ : state) {
        if (!takeTurns(*engine, engineTime, bareTime)) {
            state.PauseTiming();
            startLevel(*engine);
            ++reopened;
            state.ResumeTiming();
        }
    }
    const double n = static_cast<double>(state.iterations() - reopened);
    state.counters["engine_us"] = engineTime / n * 1e6;
    state.counters["bare_us"] = bareTime / n * 1e6;
    state.counters["ratio"] = bareTime > 0 ? engineTime / bareTime : 0.0;
    state.counters["reopened"] = reopened;
    engine.reset();
    std::filesystem::remove(storePath());
}
BENCHMARK(BM_LevelStepEngineVsBareBullet)->Unit(benchmark::kMicrosecond);

/// This thread's CPU time: what the ride costs its process, whatever else the machine runs.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// The autopilot rides the test track from the start to the results; simulated seconds over
/// wall seconds (x_realtime) and over the process's CPU seconds (x_realtime_cpu, steadier on a
/// busy machine).
void BM_TestTrackRide(benchmark::State& state) {
    double simulated = 0, wall = 0, cpu = 0;
    for (auto _ : state) {
        auto engine = openRide("TestTrack");
        const auto start = Clock::now();
        const double cpuStart = cpuSeconds();
        while (engine->scenes().activeName() != "Game Over" &&
               engine->time().unscaledTime() < 120) {
            engine->frame();
            game::Autopilot::attachToOpenScene();
        }
        cpu += cpuSeconds() - cpuStart;
        wall += seconds(Clock::now() - start);
        simulated += engine->time().unscaledTime();
        benchmark::DoNotOptimize(engine->store().getInt("Earning"));
    }
    state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["x_realtime"] = wall > 0 ? simulated / wall : 0.0;
    state.counters["x_realtime_cpu"] = cpu > 0 ? simulated / cpu : 0.0;
    std::filesystem::remove(storePath());
}
BENCHMARK(BM_TestTrackRide)->Unit(benchmark::kMillisecond)->Iterations(5);

/// The scene and store of ride `n`: Level n, or course n - 100.
struct Ride {
    std::string scene;
    int level;
};
Ride rideOf(int n) {
    if (n > 100) return {"Gameplay", n - 100};
    return {"Level" + std::to_string(n), n};
}

/// The ride from the engine's making to its results: the thread's CPU seconds for all of it, and
/// for Bullet's own steps in it.
struct WholeRide {
    double cpu = 0, bullet = 0;
    std::uint64_t steps = 0;
};
WholeRide rideWhole(const Ride& ride) {
    WholeRide r;
    const double start = cpuSeconds();
    {
        platform::log::setConsoleLevel(spdlog::level::err);
        std::filesystem::remove(storePath());
        auto engine = std::make_unique<platform::Engine>(game::gameEngineConfig(storePath()));
        game::registerScenes(engine->scenes());
        engine->store().setInt("Vehicle", 1);
        engine->store().setInt("Level", ride.level);
        engine->scenes().switchNow(ride.scene);
        platform::PhysicsWorld::of(engine->scenes().active()).state().bulletSeconds = &r.bullet;
        while (engine->scenes().activeName() == ride.scene && engine->time().unscaledTime() < 180) {
            r.steps = platform::PhysicsWorld::of(engine->scenes().active()).stepCount();
            engine->frame();
            game::Autopilot::attachToOpenScene();
        }
    }
    r.cpu = cpuSeconds() - start;
    return r;
}

void BM_WholeRideOverBareBullet(benchmark::State& state) {
    const Ride ride = rideOf(static_cast<int>(state.range(0)));
    double engineCpu = 0, bareCpu = 0, steps = 0;
    for (auto _ : state) {
        const WholeRide r = rideWhole(ride);
        engineCpu += r.cpu;
        bareCpu += r.bullet;
        steps += static_cast<double>(r.steps);
    }
    const double k = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = engineCpu / k * 1e3;
    state.counters["bare_ms"] = bareCpu / k * 1e3;
    state.counters["steps"] = steps / k;
    state.counters["ratio"] = bareCpu > 0 ? engineCpu / bareCpu : 0.0;
    std::filesystem::remove(storePath());
}
BENCHMARK(BM_WholeRideOverBareBullet)
    ->Arg(1)
    ->Arg(12)
    ->Arg(115)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
