// What a riding frame costs to draw at 1280x720, and what each costly part of the drawing adds.
// In a real window when DISPLAY is set (run it under xvfb-run, as the game's own budgets are
// measured), off screen through SDL's offscreen driver otherwise.
//
//   BM_RideFrame/level/quality      that level ridden by the autopilot, past its countdown:
//                                   one engine frame and its drawing a turn, finished
//                                   (glFinish), at a graphics quality: 0 low, 1 medium, 2 high,
//                                   -1 the one this machine starts at (the game's default).
//                                   Level 12 is the busiest, the one the frame goals are set on.
//   BM_RideFrameParts/level/samples/smooth/shadowMap/scale
//                                   the same at high, with that many samples a pixel, the edge
//                                   smoothing pass on (1) or off (0; it only runs with one
//                                   sample), a shadow map of that many texels a side (0: no
//                                   shadows) and the 3D drawn at scale percent of the window:
//                                   what each costly part adds.
//
// Under callgrind (valgrind --tool=callgrind --instr-atstart=no) only the measured frames are
// instrumented; STUNT_BENCH_FRAMES=N measures N frames instead of 180, for a run that ends.
//
// STUNT_BENCH_SHOTS=FOLDER writes each case's last measured frame there as a PNG (the same
// frame every run: the ride goes on exact frames), for looking at what a case draws.
//
// The machine may be shared: compare the cases of one run, and take the minimum of the
// repetitions rather than the mean. all_threads_ms is the CPU time of every thread a frame (the
// rasteriser's as well), which a busy machine disturbs far less than the wall clock.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <GL/gl.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "app/engine_wiring.hpp"
#include "platform/backend/desktop.hpp"
#include "platform/backend/device_input.hpp"
#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/store/progress_store.hpp"
#include "riding/autopilot.hpp"
#include "scenes/scene_list.hpp"

namespace {

/// CPU seconds this process has used, on all its threads (the rasteriser's too).
double processCpuSeconds() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
           static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) * 1e-6;
}

std::filesystem::path storePath() {
    return std::filesystem::temp_directory_path() /
           ("stunt-bench-render-" + std::to_string(getpid()) + ".db");
}

// 4 s from the level's start (the countdown and the level's card gone), then 3 s measured.
constexpr int kWarmUpFrames = 240;
const int kMeasuredFrames = [] {
    const char* frames = std::getenv("STUNT_BENCH_FRAMES");
    return frames && std::atoi(frames) > 0 ? std::atoi(frames) : 180;
}();

/// Rides `level` at `quality` (none: the machine's own) and measures the frames; `shot` names
/// the picture STUNT_BENCH_SHOTS asks for.
void rideFrames(benchmark::State& state, int level,
                std::optional<platform::GraphicsQuality> quality, const std::string& shot) {
    platform::log::setConsoleLevel(spdlog::level::err);
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("STUNT_TRIALS_DATA", STUNT_DATA_DIR, 0);
    std::filesystem::remove(storePath());
    auto engine = std::make_unique<platform::Engine>(game::gameEngineConfig(storePath()));
    game::registerScenes(engine->scenes());
    engine->store().setInt("Vehicle", 1);
    engine->store().setInt("Level", level);
    engine->scenes().switchNow("Level" + std::to_string(level));
    engine->app().graphics.quality = quality;
    platform::backend::DeviceInput devices(*engine);
    auto desktop = platform::backend::openDesktop(*engine, devices,
                                                  {.width = 1280, .height = 720, .mute = true});
    if (!desktop) {
        state.SkipWithError("no window and no off-screen drawing here");
        return;
    }
    auto frame = [&](const std::filesystem::path& shot = {}) {
        desktop->pumpEvents();
        desktop->playInputUntil(std::numeric_limits<double>::infinity());
        devices.finishPump();
        engine->frame(platform::Engine::kHeadlessFrame);
        game::Autopilot::attachToOpenScene();
        desktop->present(shot);
        glFinish();
    };
    // Past the countdown, riding. The autopilot's ride on exact frames crashes out of Level 12
    // a little after 9 s: the measured frames stop before, and a run that has left the level
    // (into the results, whose frames cost a tenth as much) is refused rather than averaged in.
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    const std::string riding = engine->scenes().activeName();
    const double cpuStart = processCpuSeconds();
    CALLGRIND_START_INSTRUMENTATION;
    for (auto _ : state) frame();
    CALLGRIND_STOP_INSTRUMENTATION;
    if (engine->scenes().activeName() != riding)
        state.SkipWithError("the ride left the level before its frames were all measured");
    if (const char* shots = std::getenv("STUNT_BENCH_SHOTS"))
        frame(std::filesystem::path(shots) / (shot + ".png"));
    // The work of a frame on every thread: steadier than the wall clock on a busy machine,
    // where the rasteriser's threads wait their turn.
    state.counters["all_threads_ms"] =
        (processCpuSeconds() - cpuStart) * 1e3 / static_cast<double>(state.iterations());
    desktop.reset();
    std::filesystem::remove(storePath());
}
void BM_RideFrame(benchmark::State& state) {
    const auto level = static_cast<int>(state.range(0));
    const auto q = state.range(1);
    for (const char* part :
         {"STUNT_MSAA", "STUNT_SMOOTH_EDGES", "STUNT_SHADOW_MAP", "STUNT_RENDER_SCALE"})
        unsetenv(part);
    std::optional<platform::GraphicsQuality> quality;
    if (q >= 0) quality = static_cast<platform::GraphicsQuality>(q);
    rideFrames(state, level, quality,
               "level" + std::to_string(level) + "-" +
                   (quality ? std::string(platform::qualityName(*quality)) : "default"));
}
BENCHMARK(BM_RideFrame)
    ->ArgNames({"level", "quality"})
    ->Args({12, -1})  // the game's drawing on this machine
    ->Args({12, 0})
    ->Args({12, 1})
    ->Args({12, 2})
    ->Args({1, -1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kMeasuredFrames);

void BM_RideFrameParts(benchmark::State& state) {
    const auto level = static_cast<int>(state.range(0));
    std::string name = "level" + std::to_string(level);
    const char* parts[] = {"STUNT_MSAA", "STUNT_SMOOTH_EDGES", "STUNT_SHADOW_MAP"};
    for (int i = 0; i < 3; ++i) {
        setenv(parts[i], std::to_string(state.range(i + 1)).c_str(), 1);
        name += "-" + std::to_string(state.range(i + 1));
    }
    setenv("STUNT_RENDER_SCALE", std::to_string(state.range(4) / 100.0).c_str(), 1);
    rideFrames(state, level, platform::GraphicsQuality::High,
               name + "-" + std::to_string(state.range(4)));
}
BENCHMARK(BM_RideFrameParts)
    ->ArgNames({"level", "samples", "smooth", "shadowMap", "scale"})
    ->Args({12, 1, 0, 0, 100})  // the bare frame
    ->Args({12, 1, 1, 0, 100})
    ->Args({12, 1, 0, 1024, 100})
    ->Args({12, 1, 1, 1024, 100})  // high
    ->Args({12, 1, 1, 1024, 75})
    ->Args({12, 1, 1, 1024, 50})
    ->Args({12, 1, 0, 0, 50})
    ->Args({12, 4, 0, 1024, 100})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kMeasuredFrames);

}  // namespace
