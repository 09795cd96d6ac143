// Game time: the capped, scaled frame delta and the fixed steps it turns into, and the walk over
// a frame that puts input events and timed sequences between the steps at their own moments.

#include <gmock/gmock.h>

#include <cmath>

#include "platform/core/frame_devices.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/time.hpp"
#include "probe.hpp"

namespace core_test {
namespace {

using platform::Scene;
using platform::Time;

// The probe's hooks write into the fixture's vectors while frames run, and the tests read them
// afterwards. A fixed step raises stepsThisFrame, and onGui moves that count into stepsPerFrame,
// so one entry stands for one frame. Tests that run several cases clear the vectors they read
// between cases.
class GameTime : public CoreTest {
  protected:
    /// Opens a scene whose probe counts fixed steps per frame and reads deltaTime in each hook.
    void openClock() {
        openScene("Clock", [this](Scene& s) {
            Probe& p = addProbe(s, "Clock", "clock");
            // deltaTime() is read separately here and in update because the same call answers
            // differently: the fixed step's length inside fixedUpdate, the frame's own delta
            // outside it.
            p.on["fixedUpdate"] = [this](Probe&) {
                ++stepsThisFrame;
                fixedDeltas.push_back(engine().time().deltaTime());
            };
            p.on["update"] = [this](Probe&) {
                updateDeltas.push_back(engine().time().deltaTime());
            };
            // Closes the frame's count. It relies on onGui running once a frame, after the fixed
            // steps. A frame without steps still pushes a 0, which keeps the index in
            // stepsPerFrame equal to the frame's number.
            p.on["onGui"] = [this](Probe&) {
                stepsPerFrame.push_back(stepsThisFrame);
                stepsThisFrame = 0;
            };
        });
    }
    int totalSteps() const {
        int n = 0;
        for (int s : stepsPerFrame) n += s;
        return n;
    }

    int stepsThisFrame = 0;
    std::vector<int> stepsPerFrame;
    std::vector<float> fixedDeltas, updateDeltas;
};

TEST_F(GameTime, AFrameCountsItsRealDeltaCappedAtAThirdOfASecondGameTimeThatTimesTheScale) {
    struct Case {
        double real;
        float scale;
        double expected;
    };
    const Case cases[] = {
        {1.0 / 60, 1.0f, 1.0 / 60}, {0.25, 1.0f, 0.25}, {1.0, 1.0f, 1.0 / 3},
        {1.0, 0.5f, 1.0 / 6},       {0.1, 2.0f, 0.2},   {5.0, 2.0f, 2.0 / 3},
        {0.1, 0.0f, 0.0},
    };
    Time& time = engine().time();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.real << " s at scale " << c.scale);
        time.setTimeScale(c.scale);
        const double before = time.time();
        const double unscaledBefore = time.unscaledTime();
        engine().frame(c.real);
        EXPECT_NEAR(time.deltaTime(), c.expected, 1e-6);
        EXPECT_NEAR(time.time() - before, c.expected, 1e-6);
        // A stall stands the whole clock still past the cap, so that input timed against it
        // stays with the game.
        EXPECT_NEAR(time.unscaledDeltaTime(), std::min(c.real, Time::kMaxDelta), 1e-6);
        EXPECT_NEAR(time.unscaledTime() - unscaledBefore, std::min(c.real, Time::kMaxDelta), 1e-9);
    }
}

TEST_F(GameTime, FixedStepsFollowGameTime) {
    struct Case {
        const char* name;
        float scale;
        int frameCount;
        double frameSeconds;
        int steps;
    };
    // A step is 0.02 s, so a second of game time holds 50. The stall of 2 s is capped at 1/3 s,
    // which holds 16 whole steps (0.32 s). The 60 fps second ends right on a step boundary, so a
    // step lost to rounding would show as 49.
    const Case cases[] = {
        {"a second at 60 fps", 1.0f, 60, 1.0 / 60, 50},
        {"a second at 30 fps", 1.0f, 30, 1.0 / 30, 50},
        {"double speed", 2.0f, 60, 1.0 / 60, 100},
        {"half speed", 0.5f, 60, 1.0 / 60, 25},
        {"paused", 0.0f, 60, 1.0 / 60, 0},
        {"one long stall, capped", 1.0f, 1, 2.0, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected counts assume an empty accumulator, so each case starts from a relaunch.
        // The clock scene has to be opened again after it, and the scale set before the first
        // frame.
        relaunch();
        stepsPerFrame.clear();
        fixedDeltas.clear();
        openClock();
        engine().time().setTimeScale(c.scale);
        for (int i = 0; i < c.frameCount; ++i) engine().frame(c.frameSeconds);
        EXPECT_EQ(totalSteps(), c.steps);
        // Each also passes on an empty list, which is what the paused case leaves. At double speed
        // there are more steps, not longer ones.
        EXPECT_THAT(fixedDeltas, testing::Each(Time::kFixedDeltaTime))
            << "deltaTime inside fixedUpdate is the fixed step";
    }
}

TEST_F(GameTime, EveryThreeFramesOfASixtiethHoldTwoOrThreeFixedSteps) {
    openClock();
    frames(600);
    ASSERT_EQ(stepsPerFrame.size(), 600u);
    // Three frames last 0.05 s, or 2.5 steps, so any window of three must hold 2 or 3. Windows
    // overlap, which also catches steps that bunch up across a group of frames.
    for (std::size_t i = 0; i + 3 <= stepsPerFrame.size(); ++i) {
        const int window = stepsPerFrame[i] + stepsPerFrame[i + 1] + stepsPerFrame[i + 2];
        EXPECT_TRUE(window == 2 || window == 3) << "frames " << i << ".." << i + 2;
    }
    EXPECT_EQ(totalSteps(), 500);
    EXPECT_THAT(updateDeltas, testing::Each(testing::FloatEq(1.0f / 60)))
        << "outside the fixed step deltaTime is the frame's";
}

TEST_F(GameTime, TimeScaleOutlivesASceneLoad) {
    engine().scenes().registerScene("Mainmenu", [](Scene&) {});
    openClock();
    engine().time().setTimeScale(0.25f);
    engine().scenes().loadScene("Mainmenu");
    // The load is checked only after a frame has run, and the delta read below is that frame's: a
    // sixtieth times 0.25.
    frames(1);
    ASSERT_EQ(engine().scenes().activeName(), "Mainmenu");
    EXPECT_EQ(engine().time().timeScale(), 0.25f);
    EXPECT_NEAR(engine().time().deltaTime(), 0.25 / 60, 1e-7);
}

TEST_F(GameTime, AScriptedFrameTakesItsOwnDeltaAndStepsWhateverTheScaleAndTheClockSays) {
    openClock();
    Time& time = engine().time();
    frames(1);  // a sixtieth of a second left in the accumulator, short of a step
    const double before = time.time();
    time.setTimeScale(0.0f);  // a paused game: scripted frames still run their steps
    struct Case {
        platform::ScriptedFrame frame;
        double real;
    };
    const Case cases[] = {
        {{.gameDelta = 0.05, .fixedSteps = 3, .gameTimeAfter = {}}, 1.0 / 60},
        {{.gameDelta = 0.0, .fixedSteps = 0, .gameTimeAfter = {}}, 0.5},
        {{.gameDelta = 1.0 / 144, .fixedSteps = 1, .gameTimeAfter = {}}, 0.0},
    };
    double expected = before;
    for (const Case& c : cases) {
        stepsPerFrame.clear();
        time.scriptNextFrame(c.frame);
        engine().frame(c.real);
        expected += c.frame.gameDelta;
        EXPECT_THAT(stepsPerFrame, testing::ElementsAre(c.frame.fixedSteps));
        EXPECT_EQ(time.frameGameDelta(), c.frame.gameDelta);
        EXPECT_EQ(time.frameFixedSteps(), c.frame.fixedSteps);
        EXPECT_EQ(time.deltaTime(), static_cast<float>(c.frame.gameDelta));
        EXPECT_EQ(time.time(), expected) << "game time moves by exactly the scripted delta";
    }
    time.scriptNextFrame({.gameDelta = 0.02, .fixedSteps = 1, .gameTimeAfter = 42.5});
    frames(1);
    EXPECT_EQ(time.time(), 42.5) << "a replay's first frame puts the clock where it was";

    // The script over, the measured clock goes on from the steps it took: the last stood at its
    // end, so the next comes a step's game time later.
    time.setTimeScale(1.0f);
    stepsPerFrame.clear();
    frames(2);
    EXPECT_THAT(stepsPerFrame, testing::ElementsAre(0, 1));
    EXPECT_NEAR(time.frameGameDelta(), 1.0 / 60, 1e-12);
}

/// Timed input for the walk: each event runs its work when the frame's walk reaches it.
class ScriptedInput final : public platform::FrameInput {
  public:
    struct Event {
        double at;
        std::function<void()> play;
    };
    explicit ScriptedInput(std::vector<Event> events) : events_(std::move(events)) {}
    void beginFrame(double, double) override {}
    std::optional<double> nextEventTime() override {
        if (next_ == events_.size()) return std::nullopt;
        return events_[next_].at;
    }
    void playUntil(double now) override {
        while (next_ < events_.size() && events_[next_].at <= now) events_[next_++].play();
    }
    void endFrame() override {}

  private:
    std::vector<Event> events_;
    std::size_t next_ = 0;
};

/// A scene whose steps are written down as the value `seen` stood at each, with the step's time.
class FrameWalk : public GameTime {
  protected:
    struct Step {
        int seen;
        double time;
    };
    std::vector<Step> walk(double frameSeconds, double seconds,
                           std::vector<ScriptedInput::Event> events,
                           const std::function<void(Probe&)>& eachStep = {}, float scale = 1.0f) {
        relaunch();
        engine().time().setTimeScale(scale);
        seen = 0;
        std::vector<Step> steps;
        ScriptedInput input(std::move(events));
        engine().setFrameInput(&input);
        openScene("Walk", [&](Scene& s) {
            Probe& p = addProbe(s, "Walk", "walk");
            p.on["fixedUpdate"] = [&](Probe& probe) {
                steps.push_back({seen, engine().time().time()});
                if (eachStep) eachStep(probe);
            };
        });
        while (engine().time().unscaledTime() < seconds - 1e-9) engine().frame(frameSeconds);
        engine().setFrameInput(nullptr);
        return steps;
    }
    static constexpr double kFrames[] = {1.0 / 60, 0.05, 0.08, 0.25};
    int seen = 0;
};

TEST_F(FrameWalk, AnInputEventActsFromTheFirstStepThatEndsAtOrAfterItWhateverTheFrame) {
    // 0.013 falls inside step 1, 0.1 on the end of step 5, 0.331 just into step 17.
    const std::vector<std::pair<double, int>> firstSeenIn = {{0.013, 1}, {0.1, 5}, {0.331, 17}};
    for (double frame : kFrames) {
        SCOPED_TRACE(testing::Message() << "frames of " << frame << " s");
        std::vector<ScriptedInput::Event> events;
        for (std::size_t i = 0; i < firstSeenIn.size(); ++i)
            events.push_back({firstSeenIn[i].first, [this, i] { seen = static_cast<int>(i) + 1; }});
        const std::vector<Step> steps = walk(frame, 0.5, events);
        ASSERT_GE(steps.size(), 20u);
        for (std::size_t i = 0; i < firstSeenIn.size(); ++i) {
            const int step = firstSeenIn[i].second;
            EXPECT_EQ(steps[static_cast<std::size_t>(step - 1)].seen, static_cast<int>(i) + 1)
                << "event at " << firstSeenIn[i].first << " s in step " << step;
            if (step > 1)
                EXPECT_EQ(steps[static_cast<std::size_t>(step - 2)].seen, static_cast<int>(i))
                    << "event at " << firstSeenIn[i].first << " s before step " << step;
        }
        for (std::size_t n = 0; n < steps.size(); ++n)
            EXPECT_NEAR(steps[n].time, Time::kStepSeconds * static_cast<double>(n + 1), 1e-9)
                << "a step's time is its end, step " << n + 1;
    }
}

TEST_F(FrameWalk, AWaitStartedByAStepEndsBeforeTheSameStepWhateverTheFrame) {
    std::vector<std::vector<int>> seenPerFrame;
    for (double frame : kFrames) {
        std::vector<int> seenAt;
        const std::vector<Step> steps = walk(frame, 1.0, {}, [this](Probe& probe) {
            // Step 10 starts a wait of 0.1 s: it is over as step 15 ends, so that step sees it.
            if (engine().time().sceneSteps() != 10) return;
            probe.startSequence([](int* value) -> platform::Sequence {
                co_await platform::wait(0.1);
                *value = 1;
            }(&seen));
        });
        for (std::size_t n = 0; n < 40 && n < steps.size(); ++n) seenAt.push_back(steps[n].seen);
        seenPerFrame.push_back(seenAt);
    }
    ASSERT_EQ(seenPerFrame[0].size(), 40u);
    EXPECT_EQ(seenPerFrame[0][13], 0) << "the wait is not over in step 14";
    EXPECT_EQ(seenPerFrame[0][14], 1) << "... and over for step 15";
    for (std::size_t i = 1; i < std::size(kFrames); ++i)
        EXPECT_EQ(seenPerFrame[i], seenPerFrame[0]) << "frames of " << kFrames[i] << " s";
}

TEST_F(FrameWalk, ATimeScaleSetByAnEventRunsGameTimeFromThatMoment) {
    // The game stands frozen (an objective panel) until the OK at 0.5 s: from there the first
    // second of the clock is fifty steps, however the frames fall.
    for (double frame : kFrames) {
        SCOPED_TRACE(testing::Message() << "frames of " << frame << " s");
        const std::vector<Step> steps =
            walk(frame, 1.6, {{0.5, [this] { engine().time().setTimeScale(1.0f); }}}, {}, 0.0f);
        ASSERT_GE(steps.size(), 50u);
        EXPECT_NEAR(steps.front().time, 0.02, 1e-9) << "game time stood until the OK";
        EXPECT_NEAR(steps[49].time, 1.0, 1e-9);
        const double sinceOk = engine().time().unscaledTime() - 0.5;
        EXPECT_EQ(steps.size(), static_cast<std::size_t>(sinceOk / Time::kStepSeconds + 1e-6));
    }
}

}  // namespace
}  // namespace core_test
