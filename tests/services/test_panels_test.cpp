// The developer panels, in screen pixels: GuiManager's two columns of dialog buttons and
// DemoScene's nine facade buttons, where they stand for the screen at hand, and what a tap on
// each of them calls.

#include <gmock/gmock.h>

#include "platform/input/input.hpp"
#include "platform/ui/gui.hpp"
#include "services/demo_scene.hpp"
#include "services/gui_manager.hpp"
#include "services_fixture.hpp"

namespace {

using platform::ScriptedDialogPlugin;
using platform::gui::Command;

// Opens a panel scene, finds a button in the draw commands by its caption and taps it through the
// scripted touch input. A test therefore checks both where a button stands and what the game does
// when that spot is touched.
class TestPanels : public services_testing::ServicesTest {
  protected:
    void screen(int w, int h) {
        engine().app().screenWidth = w;
        engine().app().screenHeight = h;
    }
    /// The button of this frame's drawing captioned `label`.
    const Command* drawn(const std::string& label) {
        // The caption must match whole, line breaks included, and the first match wins. Null means
        // that no such button was drawn, so callers check before they read the rectangle.
        for (const Command& c : platform::gui::commands())
            if (c.kind == Command::Kind::Button && c.text == label) return &c;
        return nullptr;
    }
    /// A tap in the middle of the button captioned `label`, played over one frame.
    void tap(const std::string& label) {
        const Command* b = drawn(label);
        // ASSERT leaves this helper alone, not the test that called it: the caller goes on and its
        // own checks then fail as well.
        ASSERT_NE(b, nullptr) << label;
        // Copied by value, because the command list belongs to one frame and the frames below draw
        // anew.
        const glm::vec4 r = b->pixelRect;
        const float h = static_cast<float>(engine().app().screenHeight);
        // Rectangles measure y down from the top, touches measure it up from the bottom, hence the
        // flip. On a 1080x1920 screen, Short Toast at (10, 10, 520, 384) is touched at x = 10 +
        // 260 = 270 and y = 1920 - (10 + 192) = 1718.
        engine().input().setTouches(
            {platform::Touch{.fingerId = 0,
                             .position = {r.x + r.z / 2, h - (r.y + r.w / 2)},
                             .deltaPosition = {},
                             .phase = platform::TouchPhase::Ended}});
        frames(1);
        // The touch would otherwise stay set for later frames and could press the button again.
        // The frame after it runs without any touch.
        engine().input().setTouches({});
        frames(1);
    }
};

TEST_F(TestPanels, GuiManagerSizesItsButtonsByTheScreen) {
    screen(1080, 1920);
    open("DialogTest",
         [](platform::Scene& s) { s.createObject("Gui").addComponent<game::GuiManager>(); });
    auto& panel = *engine().find("Gui")->getComponent<game::GuiManager>();
    // The expected sizes fit half the width less 20 and a fifth of the height: 1080 / 2 - 20 = 520
    // and 1920 / 5 = 384.
    EXPECT_EQ(panel.ButtonWidth, 520.0f);
    EXPECT_EQ(panel.ButtonHeight, 384.0f);
    struct Place {
        const char* label;
        float x, y;
    };
    // Columns and rows are 10 pixels apart: the second column starts at 10 + 520 + 10 = 540, the
    // rows at 10, 10 + 384 + 10 = 404 and 404 + 384 + 10 = 798.
    for (const Place p : {Place{"Short Toast", 10, 10}, Place{"Long Toast", 540, 10},
                          Place{"Dialog Box With One Button", 10, 404},
                          Place{"Dialog Box With Two Buttons", 540, 404},
                          Place{"Dialog Box With Three Buttons", 10, 798}}) {
        SCOPED_TRACE(p.label);
        const Command* b = drawn(p.label);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->pixelRect, glm::vec4(p.x, p.y, 520, 384));
        EXPECT_EQ(b->color, glm::vec4(1.0f)) << "drawn in white";
    }
    // The scene stays open while the screen changes, so sizes computed once at the start would
    // fail here: 1280 / 2 - 20 = 620 and 720 / 5 = 144.
    screen(1280, 720);
    frames(1);
    EXPECT_EQ(panel.ButtonWidth, 620.0f) << "measured again each time it is drawn";
    EXPECT_EQ(panel.ButtonHeight, 144.0f);
}

TEST_F(TestPanels, EachGuiManagerButtonCallsItsBindingOperation) {
    using Call = ScriptedDialogPlugin::Call;
    struct Case {
        const char* label;
        Call call;
    };
    // A call is the operation's name followed by its arguments in order. The three dialogs carry
    // different tags, so a button wired to the wrong dialog shows up.
    const Case cases[] = {
        {"Short Toast", {"toastShort", "Test Message"}},
        {"Long Toast", {"toastLong", "Test Message"}},
        {"Dialog Box With One Button",
         {"dialogBoxWithOneButton", "Test Title", "Test Message", "OK", "", "Tag 001"}},
        {"Dialog Box With Two Buttons",
         {"dialogBoxWithTwoButtons", "Test Title", "Test Message", "Yes", "No", "test_dialog_icon",
          "Tag 002"}},
        {"Dialog Box With Three Buttons",
         {"dialogBoxWithThreeButtons", "Test Title", "Test Message", "Yes", "No", "Neutral",
          "test_dialog_icon", "Tag 003"}},
    };
    open("DialogTest",
         [](platform::Scene& s) { s.createObject("Gui").addComponent<game::GuiManager>(); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Emptied before the tap, so that ElementsAre demands exactly one call, made by this
        // button.
        dialogs->calls.clear();
        tap(c.label);
        EXPECT_THAT(dialogs->calls, testing::ElementsAre(c.call));
    }
}

TEST_F(TestPanels, DemoSceneLaysOutNineButtonsByTheScreen) {
    screen(1000, 600);
    open("AdsTest",
         [](platform::Scene& s) { s.createObject("Demo").addComponent<game::DemoScene>(); });
    frames(1);
    EXPECT_EQ(engine().find("Demo")->getComponent<game::DemoScene>()->buttonFontSize(), 35);
    struct Place {
        const char* label;
        float x, y;
    };
    // Two columns, at x = 100 and 550, with rows 105 pixels apart: a button of 90 and a gap of 15.
    const Place places[] = {
        {"Request\nBanner", 100, 30},        {"Hide\nBanner", 100, 135},
        {"Request\nInterstitial", 100, 240}, {"Show\nInterstitial", 100, 345},
        {"Destroy\nInterstitial", 100, 450}, {"Request\nRewarded Ad", 550, 30},
        {"Show\nRewarded Ad", 550, 135},     {"Request\nChartboost", 550, 240},
        {"Show\nChartBoost", 550, 345},
    };
    // The table finds the buttons it names; the count also catches an extra one.
    int buttons = 0;
    for (const Command& c : platform::gui::commands()) buttons += c.kind == Command::Kind::Button;
    EXPECT_EQ(buttons, 9);
    for (const Place& p : places) {
        SCOPED_TRACE(p.label);
        const Command* b = drawn(p.label);
        ASSERT_NE(b, nullptr);
        // The tolerance leaves room for float rounding in the layout.
        EXPECT_NEAR(b->pixelRect.x, p.x, 1e-3);
        EXPECT_NEAR(b->pixelRect.y, p.y, 1e-3);
        EXPECT_NEAR(b->pixelRect.z, 350, 1e-3);
        EXPECT_NEAR(b->pixelRect.w, 90, 1e-3);
        EXPECT_EQ(b->pixelFontSize, 35.0f);
    }
}

TEST_F(TestPanels, EachDemoSceneButtonCallsItsFacadeOperation) {
    struct Case {
        const char* label;
        const char* call;  // the first SDK call it makes
    };
    // The cases share one open scene, so their order matters: each request stands before the hide,
    // destroy or show that goes with it.
    const Case cases[] = {
        {"Request\nBanner", "create banner"},
        {"Hide\nBanner", "hide banner"},
        {"Request\nInterstitial", "create interstitial"},
        {"Destroy\nInterstitial", "destroy interstitial"},
        {"Request\nRewarded Ad", "create rewarded"},
        {"Request\nChartboost", "second network cache Default"},
        {"Show\nChartBoost", "second network show Default"},
    };
    open("AdsTest",
         [](platform::Scene& s) { s.createObject("Demo").addComponent<game::DemoScene>(); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ads->clearCalls();
        tap(c.label);
        ASSERT_FALSE(ads->calls().empty());
        // rfind from position 0 tests for a prefix: the call may go on with further details, and
        // later calls are not looked at.
        EXPECT_EQ(ads->calls()[0].rfind(c.call, 0), 0u) << ads->calls()[0];
    }
    // The shows without a loaded ad: a log line, a toast.
    log_.clear();
    // The loop destroyed the interstitial, and the rewarded ad it requested is expected not to be
    // ready in the few frames since.
    tap("Show\nInterstitial");
    EXPECT_TRUE(log_.contains("Ads", "Interstitial is not ready yet"));
    tap("Show\nRewarded Ad");
    EXPECT_TRUE(log_.contains("Ads", "Rewarded ad is not ready yet"));

    ads->clearCalls();
    // Called directly, since none of the nine captions stands for it.
    engine().find("Demo")->getComponent<game::DemoScene>()->ShowRectangleAd();
    ASSERT_FALSE(ads->calls().empty());
    EXPECT_THAT(ads->calls()[0], testing::EndsWith("300x250 BottomLeft"));
}

}  // namespace
