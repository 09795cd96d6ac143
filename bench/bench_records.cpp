// What keeping a replay costs a ride, and how fast a replay plays back.
//
//   BM_RecordingShareOfAFixedStep  the autopilot rides Level 1; every frame holds one fixed step,
//                                  and the replay recorder's part of it (the bike's input going
//                                  through it once a frame and once a step: the tape, the state
//                                  checks, the ghost's poses) is timed apart; record_us and
//                                  step_us per fixed step, percent = record_us / step_us
//                                  (target: under 1)
//   BM_Level1PlaybackHeadless      a replay of Level 1 ridden by the autopilot, played back frame
//                                  by frame as `--replay` plays it headless; x_realtime is the
//                                  replay's game seconds over wall seconds, the level's opening
//                                  included (target: 100 or more); open_ms: that opening
//
// Each process keeps its store and replays in a folder of its own: benchmark runs may go side
// by side.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/engine_wiring.hpp"
#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/store/progress_store.hpp"
#include "records/replay.hpp"
#include "records/replay_library.hpp"
#include "records/replay_player.hpp"
#include "riding/autopilot.hpp"
#include "riding/ride_input.hpp"
#include "scenes/scene_list.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kLevel[] = "Level1";

std::filesystem::path workDir() {
    return std::filesystem::temp_directory_path() /
           ("stunt-bench-records-" + std::to_string(getpid()));
}

std::unique_ptr<platform::Engine> openGame() {
    platform::log::setConsoleLevel(spdlog::level::err);
    std::filesystem::remove_all(workDir());
    std::filesystem::create_directories(workDir());
    auto engine = std::make_unique<platform::Engine>(game::gameEngineConfig(workDir() / "p.db"));
    game::registerScenes(engine->scenes());
    engine->store().setInt("Vehicle", 1);
    engine->store().setInt("Level", 1);
    return engine;
}

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

/// Stands between the bike and the recorder, timing the recorder's share of each read.
class TimedTap final : public game::RideInputTap {
  public:
    explicit TimedTap(game::RideInputTap& inner) : inner_(inner) {}
    void frame(game::FrameRideInput& input) override {
        const auto a = Clock::now();
        inner_.frame(input);
        spent += seconds(Clock::now() - a);
    }
    void step(game::StepRideInput& input) override {
        const auto a = Clock::now();
        inner_.step(input);
        spent += seconds(Clock::now() - a);
        ++steps;
    }
    double spent = 0.0;
    long steps = 0;

  private:
    game::RideInputTap& inner_;
};

/// Level 1 open again and ridden by the autopilot, its recorder behind a timing tap.
std::unique_ptr<TimedTap> rideLevel(platform::Engine& engine) {
    engine.store().setInt("CheckPoint", 0);
    engine.scenes().switchNow(kLevel);
    engine.frame(0.02);
    game::Autopilot::attachToOpenScene();
    game::RideInputTap* recorder = game::rideInputTap();
    if (!recorder) return nullptr;
    auto tap = std::make_unique<TimedTap>(*recorder);
    game::setRideInputTap(tap.get());
    return tap;
}

void BM_RecordingShareOfAFixedStep(benchmark::State& state) {
    auto engine = openGame();
    std::unique_ptr<TimedTap> tap = rideLevel(*engine);
    if (!tap) {
        state.SkipWithError("Level 1 opened without a replay recorder");
        return;
    }
    double frames = 0, recorded = 0;
    long steps = 0;
    for (auto _ : state) {
        const auto a = Clock::now();
        engine->frame(0.02);  // one fixed step a frame
        frames += seconds(Clock::now() - a);
        if (engine->scenes().activeName() != kLevel) {  // the run ended: ride it again
            state.PauseTiming();
            recorded += tap->spent;
            steps += tap->steps;
            game::setRideInputTap(nullptr);
            tap = rideLevel(*engine);
            state.ResumeTiming();
            if (!tap) break;
        }
    }
    if (tap) {
        recorded += tap->spent;
        steps += tap->steps;
        game::clearRideInputTap(tap.get());
    }
    const double perStep = steps > 0 ? 1.0 / static_cast<double>(steps) : 0.0;
    state.counters["record_us"] = recorded * perStep * 1e6;
    state.counters["step_us"] = frames / static_cast<double>(state.iterations()) * 1e6;
    state.counters["percent"] =
        frames > 0 ? 100.0 * recorded * perStep / (frames / static_cast<double>(state.iterations()))
                   : 0.0;
    engine.reset();
    std::filesystem::remove_all(workDir());
}
BENCHMARK(BM_RecordingShareOfAFixedStep)->Unit(benchmark::kMicrosecond)->Iterations(20000);

/// The autopilot rides Level 1 to the results; the replay the game kept of it.
game::Replay recordLevel1(platform::Engine& engine) {
    engine.scenes().switchNow(kLevel);
    while (engine.scenes().activeName() != "Game Over" && engine.time().unscaledTime() < 120) {
        engine.frame();
        game::Autopilot::attachToOpenScene();
    }
    return game::Replay::load(game::ReplayLibrary::beside(engine.store()).lastRun());
}

void BM_Level1PlaybackHeadless(benchmark::State& state) {
    auto engine = openGame();
    const game::Replay replay = recordLevel1(*engine);
    double played = 0, wall = 0, opening = 0;
    for (auto _ : state) {
        const auto a = Clock::now();
        game::ReplayPlayer& player = game::ReplayPlayer::start(*engine, replay, {});
        player.playNextFrame();  // the level opens with the first frame
        opening += seconds(Clock::now() - a);
        while (player.playNextFrame()) {
        }
        wall += seconds(Clock::now() - a);
        played += player.playedSeconds();
        if (!player.failure().empty()) state.SkipWithError(player.failure().c_str());
        game::ReplayPlayer::abandon();
    }
    state.counters["replay_s"] = replay.seconds();
    state.counters["x_realtime"] = wall > 0 ? played / wall : 0.0;
    state.counters["open_ms"] = opening / static_cast<double>(state.iterations()) * 1e3;
    engine.reset();
    std::filesystem::remove_all(workDir());
}
BENCHMARK(BM_Level1PlaybackHeadless)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
