// The same ride at any frame rate: a hand-written input file rides Level 1, Level 10 and a course
// in frames of 1/60 s, 50 ms and 80 ms (a slow machine), through the game's own input path, to
// the same end, step for step (the kept replays read the same input and hash the bike's state
// the same), with riding times within a physics step. The replay of the slowest run plays back
// headless in frames of its own to the same end.

#include <gmock/gmock.h>

#include <fmt/format.h>

#include <algorithm>
#include <sstream>

#include "app/input_script.hpp"
#include "app/timed_input.hpp"
#include "platform/backend/device_input.hpp"
#include "platform/store/progress_store.hpp"
#include "records/replay.hpp"
#include "records/replay_library.hpp"
#include "support/test_engine.hpp"

namespace {

using game::Replay;

struct Ride {
    const char* scene;
    int level;          // "Level" as the selection stores it
    const char* input;  // an input file, seconds from launch
};

/// How one run at one frame length went.
struct RunOutcome {
    std::string ending;
    int ridingHundredths = 0;
    Replay replay;
};

constexpr double kFrames[] = {1.0 / 60, 0.050, 0.080};

class FrameRate : public testing_support::EngineTest, public ::testing::WithParamInterface<Ride> {
  protected:
    /// The ride on a fresh launch and store, in frames of `frame` seconds.
    RunOutcome ride(const Ride& r, double frame) {
        relaunch(true);
        registerGameScenes();
        store().setInt("Level", r.level);
        store().setInt("Vehicle", 1);
        store().setInt("CheckPoint", 0);
        std::istringstream text(r.input);
        game::InputScript script = game::InputScript::parse(text, r.scene);
        platform::backend::DeviceInput devices(engine());
        EXPECT_TRUE(engine().scenes().switchNow(r.scene));
        {
            const game::TimedInput input(engine(), devices, nullptr, &script, nullptr);
            while (engine().scenes().activeName() != "Game Over" &&
                   engine().time().unscaledTime() < 150.0)
                engine().frame(frame);
        }
        RunOutcome run{store().getString("GameOver"), store().getInt("LastRidingTime"), {}};
        run.replay = Replay::load(game::ReplayLibrary::beside(store()).lastRun());
        return run;
    }
};

/// The first step at which two rides read different input or hash the bike differently.
std::string firstDifference(const Replay& a, const Replay& b) {
    const std::size_t steps = std::min(a.steps.size(), b.steps.size());
    for (std::size_t i = 0; i < steps; ++i)
        if (!(a.steps[i] == b.steps[i])) return fmt::format("the input of step {}", i);
    const std::size_t checks = std::min(a.checks.size(), b.checks.size());
    for (std::size_t i = 0; i < checks; ++i)
        if (a.checks[i].hash != b.checks[i].hash)
            return fmt::format("the bike's state at step {}", a.checks[i].step);
    if (a.steps.size() != b.steps.size())
        return fmt::format("the number of steps ridden ({} and {})", a.steps.size(),
                           b.steps.size());
    return "";
}

TEST_P(FrameRate, TheSameInputRidesTheSameRunAtAnyFrameLength) {
    const Ride& r = GetParam();
    std::vector<RunOutcome> runs;
    for (double frame : kFrames) runs.push_back(ride(r, frame));
    ASSERT_FALSE(runs[0].ending.empty()) << r.scene << " never ended";
    for (std::size_t i = 1; i < runs.size(); ++i) {
        SCOPED_TRACE(fmt::format("frames of {:.1f} ms", kFrames[i] * 1000.0));
        EXPECT_EQ(runs[i].ending, runs[0].ending);
        EXPECT_LE(std::abs(runs[i].ridingHundredths - runs[0].ridingHundredths), 2)
            << "riding times within a step";
        EXPECT_EQ(firstDifference(runs[i].replay, runs[0].replay), "")
            << "the rides part at that point";
    }
    // The slow machine's run, played back headless, goes to the same end.
    const Replay& slow = runs.back().replay;
    EXPECT_EQ(playReplayToEnd(slow), "");
}

const Ride kRides[] = {
    {"Level1", 1,
     "# Level 1 by hand: throttle as the countdown ends, a lean back onto the rises, a lean\n"
     "# forward down them, a dab of brake\n"
     "5.9 key down up\n"
     "8.3 key down left\n"
     "8.9 key up left\n"
     "12.1 key down right\n"
     "12.4 key up right\n"
     "15.0 key up up\n"
     "15.02 key down down\n"
     "15.3 key up down\n"
     "15.31 key down up\n"},
    {"Level10", 10,
     "# Level 10 by hand: throttle, short leans over the decks\n"
     "6.0 key down up\n"
     "9.25 key down left\n"
     "9.6 key up left\n"
     "11.03 key down right\n"
     "11.2 key up right\n"},
    {"Gameplay", 3,
     "# Course 3 by hand: OK on the objective, throttle, a lean before the big jump (watched in\n"
     "# slow motion) and after it\n"
     "1.0 click OK\n"
     "1.5 key down up\n"
     "3.1 key down left\n"
     "3.5 key up left\n"
     "6.2 key down right\n"
     "6.7 key up right\n"},
};

INSTANTIATE_TEST_SUITE_P(LevelsAndACourse, FrameRate, ::testing::ValuesIn(kRides),
                         [](const auto& p) { return std::string(p.param.scene); });

}  // namespace
