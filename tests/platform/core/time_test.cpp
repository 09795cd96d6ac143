// Game time: the capped, scaled frame delta and the fixed steps it turns into.

#include <gmock/gmock.h>

#include <cmath>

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

TEST_F(GameTime, DeltaTimeIsTheRealDeltaCappedAtAThirdOfASecondTimesTheScale) {
    struct Case {
        double real;
        float scale;
        double expected;
    };
    // The cap comes before the scale: 5 s at scale 2 is cut to 1/3 s and then doubled to 2/3 s.
    // Scaling first would give 10 s, cut to 1/3 s.
    const Case cases[] = {
        {1.0 / 60, 1.0f, 1.0 / 60}, {0.25, 1.0f, 0.25}, {1.0, 1.0f, 1.0 / 3},
        {1.0, 0.5f, 1.0 / 6},       {0.1, 2.0f, 0.2},   {5.0, 2.0f, 2.0 / 3},
        {0.1, 0.0f, 0.0},
    };
    Time& time = engine().time();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.real << " s at scale " << c.scale);
        time.setTimeScale(c.scale);
        // One engine runs through all the cases and its clocks keep growing, so each case measures
        // the advance from here, not the total.
        const double before = time.time();
        const double unscaledBefore = time.unscaledTime();
        engine().frame(c.real);
        EXPECT_NEAR(time.deltaTime(), c.expected, 1e-6);
        EXPECT_NEAR(time.time() - before, c.expected, 1e-6);
        // The unscaled pair knows neither cap nor scale: a 5 s frame counts as 5 s.
        EXPECT_NEAR(time.unscaledDeltaTime(), c.real, 1e-6);
        EXPECT_NEAR(time.unscaledTime() - unscaledBefore, c.real, 1e-9);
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
    // Real time disagrees with the script on purpose: half a second passes while the game stands
    // still, and no time passes while a step runs. The last delta, about 0.007 s, is shorter than
    // a step, so the step count must come from the script, not from the delta.
    const Case cases[] = {
        {{.gameDelta = 0.05, .fixedSteps = 3, .gameTimeAfter = {}}, 1.0 / 60},
        {{.gameDelta = 0.0, .fixedSteps = 0, .gameTimeAfter = {}}, 0.5},
        {{.gameDelta = 1.0 / 144, .fixedSteps = 1, .gameTimeAfter = {}}, 0.0},
    };
    // Adds the same doubles in the same order as the clock, which is what lets the comparison
    // below be exact.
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

    // The script over, the measured clock goes on from where it left the accumulator.
    time.setTimeScale(1.0f);
    // Worked through: 1/60 left over plus 1/60 is 0.0333 s, one step with 0.0133 s left; another
    // 1/60 makes 0.03 s, again one step. Had the scripted frames emptied the accumulator, the
    // first frame would have none.
    stepsPerFrame.clear();
    frames(2);
    EXPECT_THAT(stepsPerFrame, testing::ElementsAre(1, 1))
        << "the sixtieth left over, and two more, make a step in each frame";
    EXPECT_EQ(time.frameGameDelta(), 1.0 / 60);
}

}  // namespace
}  // namespace core_test
