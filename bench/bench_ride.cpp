// A level with the bike: what one fixed step of the whole engine costs next to Bullet stepping
// the same bodies alone, and how much faster than real time a whole test-track ride simulates.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/world_state.hpp"
#include "platform/store/progress_store.hpp"
#include "riding/autopilot.hpp"
#include "riding/motorcycle_controller.hpp"
#include "scenes/scene_list.hpp"

namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<platform::Engine> openRide(const char* scene) {
    platform::log::setConsoleLevel(spdlog::level::err);
    const auto path = std::filesystem::temp_directory_path() / "stunt-bench-ride.db";
    std::filesystem::remove(path);
    auto engine = std::make_unique<platform::Engine>(platform::EngineConfig{.storePath = path});
    game::registerScenes(engine->scenes());
    engine->store().setInt("Vehicle", 1);
    engine->store().setInt("Level", 1);
    engine->scenes().switchNow(scene);
    return engine;
}

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

/// Alternates a whole engine frame holding exactly one fixed step with a bare Bullet step of the
/// same world, and reports both and their ratio.
void BM_LevelStepEngineVsBareBullet(benchmark::State& state) {
    auto engine = openRide("Level1");
    engine->runSeconds(7.0);  // past the countdown, the bike standing at the start
    auto& world = platform::PhysicsWorld::find(engine->scenes().active())->state().world;
    double engineTime = 0, bareTime = 0;
    for (auto _ : state) {
        const auto a = Clock::now();
        engine->frame(0.02);
        const auto b = Clock::now();
        world.stepSimulation(0.02f, 0, 0.02f);
        const auto c = Clock::now();
        engineTime += seconds(b - a);
        bareTime += seconds(c - b);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_us"] = engineTime / n * 1e6;
    state.counters["bare_us"] = bareTime / n * 1e6;
    state.counters["ratio"] = bareTime > 0 ? engineTime / bareTime : 0.0;
}
BENCHMARK(BM_LevelStepEngineVsBareBullet)->Unit(benchmark::kMicrosecond);

/// The autopilot rides the test track from the start to the results; simulated seconds over
/// wall seconds.
void BM_TestTrackRide(benchmark::State& state) {
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        auto engine = openRide("TestTrack");
        const auto start = Clock::now();
        while (engine->scenes().activeName() != "Game Over" &&
               engine->time().unscaledTime() < 120) {
            engine->frame();
            game::Autopilot::attachToOpenScene();
        }
        wall += seconds(Clock::now() - start);
        simulated += engine->time().unscaledTime();
        benchmark::DoNotOptimize(engine->store().getInt("Earning"));
    }
    state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["x_realtime"] = wall > 0 ? simulated / wall : 0.0;
}
BENCHMARK(BM_TestTrackRide)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
