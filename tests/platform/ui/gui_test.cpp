// The immediate-mode drawing onGui hooks use: recorded per frame, buttons answer taps.

#include <gmock/gmock.h>

#include "platform/core/game_object.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/gui.hpp"
#include "support/test_engine.hpp"

namespace {

namespace gui = platform::gui;

// The panel makes its three calls in a fixed order, box, label, button, and the tests index the
// recorded commands by that order. With shown false, onGui returns before it records anything.
class DebugPanel : public platform::Behaviour<DebugPanel> {
  public:
    bool shown = true;
    int taps = 0;
    void onGui() override {
        if (!shown) return;
        gui::box({20, 20, 300, 120}, {0, 0, 0, 0.5f});
        gui::label({20, 20, 300, 40}, "debug");
        // One call both records the button and answers whether a touch ended on it this frame, so
        // taps counts answers, not drawings.
        if (gui::button({20, 80, 120, 40}, "reset")) ++taps;
    }
};

class ImmediateGui : public testing_support::EngineTest {
  protected:
    DebugPanel* panel = nullptr;
    void SetUp() override {
        openScene("Gui", [&](platform::Scene& s) {
            panel = &s.createObject("Debug").addComponent<DebugPanel>();
        });
    }
    // Flips y from the canvas, which counts down from the top: canvas (80, 100) becomes screen
    // (80, 620).
    void touchAt(glm::vec2 canvas, platform::TouchPhase phase) {
        // Screen pixels, origin bottom left; the screen is the reference size here.
        engine().input().setTouches(
            {{.fingerId = 0, .position = {canvas.x, 720.0f - canvas.y}, .phase = phase}});
    }
};

TEST_F(ImmediateGui, EachFrameRecordsOnlyItsOwnCalls) {
    // Three frames of three calls would leave nine commands if they were kept.
    frames(3);
    ASSERT_EQ(gui::commands().size(), 3u) << "not piling up over frames";
    EXPECT_EQ(gui::commands()[0].kind, gui::Command::Kind::Box);
    EXPECT_EQ(gui::commands()[1].text, "debug");
    EXPECT_EQ(gui::commands()[2].kind, gui::Command::Kind::Button);
    panel->shown = false;
    frames(1);
    EXPECT_TRUE(gui::commands().empty()) << "a panel no longer drawn is gone";
}

TEST_F(ImmediateGui, ButtonAnswersATouchThatEndsOnIt) {
    struct Case {
        const char* what;
        glm::vec2 at;
        platform::TouchPhase phase;
        int taps;
    };
    // The button covers x 20 to 140 and y 80 to 120. (80, 100) is its centre; (200, 100) is off
    // the button but still inside the box.
    const Case cases[] = {
        {"lifted on it", {80, 100}, platform::TouchPhase::Ended, 1},
        {"still held on it", {80, 100}, platform::TouchPhase::Stationary, 0},
        {"lifted beside it", {200, 100}, platform::TouchPhase::Ended, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same panel serves all the cases, so the count starts again in each.
        panel->taps = 0;
        touchAt(c.at, c.phase);
        frames(1);
        EXPECT_EQ(panel->taps, c.taps);
    }
}

}  // namespace
