// The settings screen from the main menu and from the pause menu: a change is in effect at
// once, a key is bound by pressing it (Escape never is), SAVE writes the file, BACK puts back
// what was in effect when the screen opened. The controls overlay shows the bindings on the
// first ride and from the pause menu. Escape on the main menu stays the exit dialog.

#include <gmock/gmock.h>

#include "menus/menu_fixture.hpp"
#include "platform/core/application.hpp"
#include "platform/input/input.hpp"
#include "settings/player_settings.hpp"
#include "settings/settings_service.hpp"

namespace {

using game::SettingsService;
using testing::HasSubstr;

// The constructor opens the settings service on a file below dir_, then each test drives the
// screen by button name and checks the result from two sides: current() for what is in effect, and
// the engine or the file for what followed from it.
class SettingsScreenTest : public menu_testing::MenuTest {
  protected:
    // GoogleTest constructs the fixture before SetUp runs, and dir_ belongs to the base, so it
    // exists by now. The service comes from a shared get(), so opening it here ties it to this
    // test's own file before a menu can read it.
    SettingsScreenTest() { SettingsService::get().open(file()); }
    std::filesystem::path file() { return dir_.path() / "config" / "settings.json"; }
    const game::PlayerSettings& current() { return SettingsService::get().current(); }
    // Neither result is checked before use, so the label must be one that find returns at that
    // moment: its panel has to be up.
    std::string text(const std::string& name) {
        return engine().find(name)->getComponent<platform::Text>()->text;
    }
    /// A physical key goes down, as the devices report it before any binding.
    void rawKey(const std::string& key) {
        engine().input().noteRawKeyDown(key);
        frames(1);
    }
};

TEST_F(SettingsScreenTest, FromTheMainMenuChangesActAtOnceAndOnlySaveWritesThem) {
    openMenu();
    press("SettingsButton");
    ASSERT_TRUE(shown("SettingsPanel"));
    // No SAVE has happened when the volume is compared, so 0.8 has to come from the settings in
    // memory. The frame before the check lets the label follow.
    press("MasterVolumeDown");
    press("MasterVolumeDown");
    frames(1);
    EXPECT_FLOAT_EQ(current().masterVolume, 0.8f);
    EXPECT_EQ(text("MasterVolumeText"), "80%");

    // One press puts the button into waiting, shown by PRESS. The binding is stored under the
    // game's name "up", so after K is pressed physicalKeyOf("up") gives "k".
    press("BindThrottle1");
    frames(1);
    EXPECT_EQ(text("BindThrottle1Label"), "PRESS");
    EXPECT_EQ(text("SettingsStatusText"), "Press a key for THROTTLE (Escape keeps it as it is)");
    rawKey("k");
    EXPECT_EQ(engine().input().mapping().physicalKeyOf("up"), "k") << "in effect at once";
    EXPECT_EQ(text("BindThrottle1Label"), "K");
    // Escape answers the second throttle binding and leaves "w" on its own key.
    press("BindThrottle2");
    rawKey("escape");
    EXPECT_EQ(engine().input().mapping().physicalKeyOf("w"), "w") << "Escape is never bound";
    EXPECT_FALSE(std::filesystem::exists(file())) << "nothing saved yet";

    press("SettingsSaveButton");
    EXPECT_FALSE(shown("SettingsPanel"));
    // The file is read directly and not through the service, so this compares what is on disk with
    // what is in memory.
    const game::SettingsRead saved = game::readSettingsFile(file());
    EXPECT_EQ(saved.problem, "");
    EXPECT_EQ(saved.settings, current());

    // Opening again takes the saved state as the one to return to. BACK therefore undoes ghost and
    // mute but keeps the lowered volume and K, which were saved before.
    press("SettingsButton");
    press("GhostButton");
    press("MuteButton");
    EXPECT_FALSE(current().ghost);
    press("SettingsBackButton");
    EXPECT_EQ(current(), saved.settings) << "BACK puts back what was in effect";
    EXPECT_FALSE(engine().input().mapping().physicalKeyOf("up").empty());
}

TEST_F(SettingsScreenTest, TheWindowButtonsAskTheDesktopForTheirWindow) {
    openMenu();
    press("SettingsButton");
    // Taking a request also clears it. The checks below depend on that: each one sees just what
    // was asked since the last take.
    EXPECT_EQ(engine().app().takeWindowRequest(), std::nullopt);
    press("WindowSizeButton");
    EXPECT_EQ(engine().app().takeWindowRequest(),
              (platform::WindowMode{.fullscreen = false, .width = 1600, .height = 900}));
    // Going full screen keeps the 1600 by 900 chosen a moment ago.
    press("FullscreenButton");
    EXPECT_EQ(engine().app().takeWindowRequest(),
              (platform::WindowMode{.fullscreen = true, .width = 1600, .height = 900}));
    press("MuteButton");
    EXPECT_EQ(engine().app().takeWindowRequest(), std::nullopt) << "only a window change asks";
    // Size and full screen were changed by separate presses, yet BACK restores both in one
    // request.
    press("SettingsBackButton");
    EXPECT_EQ(engine().app().takeWindowRequest(),
              (platform::WindowMode{.fullscreen = false, .width = 1280, .height = 720}))
        << "BACK puts the window back too";
}

TEST_F(SettingsScreenTest, TheGraphicsButtonsStepThroughAutoAndTheChoicesAndTheDesktopFollows) {
    using platform::GraphicsQuality;
    // Both values are set before the menu opens because the AUTO labels are made from them: Low
    // gives "AUTO (LOW)" and 0.6 gives "AUTO (60%)".
    engine().app().graphicsDefault = GraphicsQuality::Low;  // as a software rasteriser starts
    engine().app().renderScaleInUse = 0.6f;
    openMenu();
    press("SettingsButton");
    frames(1);
    EXPECT_EQ(text("QualityButtonLabel"), "AUTO (LOW)") << "auto says what the machine chose";
    EXPECT_EQ(text("RenderScaleButtonLabel"), "AUTO (60%)");
    // No value stands for auto. The cycle starts there, so the fourth press comes back to it.
    const std::pair<std::optional<GraphicsQuality>, const char*> qualities[] = {
        {GraphicsQuality::Low, "LOW"},
        {GraphicsQuality::Medium, "MEDIUM"},
        {GraphicsQuality::High, "HIGH"},
        {std::nullopt, "AUTO (LOW)"},
    };
    for (const auto& [quality, shows] : qualities) {
        press("QualityButton");
        frames(1);
        EXPECT_EQ(current().quality, quality);
        EXPECT_EQ(engine().app().graphics.quality, quality) << "in effect at once";
        EXPECT_EQ(text("QualityButtonLabel"), shows);
    }
    std::vector<std::string> scales;
    // Six fixed scales from 100% down to 50%, then auto again, make seven presses. A chosen "60%"
    // stays distinct from "AUTO (60%)".
    for (int i = 0; i < 7; ++i) {
        press("RenderScaleButton");
        frames(1);
        EXPECT_EQ(engine().app().graphics.renderScale, current().renderScale);
        scales.push_back(text("RenderScaleButtonLabel"));
    }
    EXPECT_THAT(scales,
                testing::ElementsAre("100%", "90%", "80%", "70%", "60%", "50%", "AUTO (60%)"));
    // From auto, one more press on each button lands on the first choice, 1.0 and Low, so the file
    // must hold real choices.
    press("RenderScaleButton");
    press("QualityButton");
    press("SettingsSaveButton");
    const game::SettingsRead saved = game::readSettingsFile(file());
    EXPECT_EQ(saved.settings.quality, GraphicsQuality::Low);
    EXPECT_EQ(saved.settings.renderScale, 1.0f);
}

TEST_F(SettingsScreenTest, EscapeOverTheSettingsStillBringsUpTheExitDialog) {
    openMenu();
    press("SettingsButton");
    // No binding is waiting here, so Escape goes in as an ordinary key, held for two frames, and
    // the dialog takes the panel's place.
    engine().input().setKey("escape", true);
    frames(2);
    engine().input().setKey("escape", false);
    EXPECT_TRUE(shown("ExitDialog"));
    EXPECT_FALSE(shown("SettingsPanel"));
}

TEST_F(SettingsScreenTest, ThePauseMenuOpensTheSettingsAndTheControls) {
    registerGameScenes();
    // The test enters the level directly, so it puts the level and vehicle into the store itself,
    // before the scene is switched.
    store().setInt("Level", 1);
    store().setInt("Vehicle", 1);
    ASSERT_TRUE(engine().scenes().switchNow("Level1"));
    frames(1);
    EXPECT_TRUE(shown("ControlsOverlay")) << "the first ride shows the controls";
    press("ControlsOkButton");
    EXPECT_FALSE(shown("ControlsOverlay"));

    press("PauseButton");
    press("PauseSettingsButton");
    ASSERT_TRUE(shown("SettingsPanel"));
    // The same binding is made twice and just the way out differs: BACK returns "left" to its own
    // key, SAVE leaves it on J.
    press("BindLeanBack1");
    rawKey("j");
    press("SettingsBackButton");
    EXPECT_EQ(engine().input().mapping().physicalKeyOf("left"), "left");
    press("PauseSettingsButton");
    press("BindLeanBack1");
    rawKey("j");
    press("SettingsSaveButton");
    EXPECT_EQ(engine().input().mapping().physicalKeyOf("left"), "j");

    // The overlay's text follows the new binding: J replaces the first lean-back key while A, the
    // second, is untouched.
    press("PauseControlsButton");
    ASSERT_TRUE(shown("ControlsOverlay"));
    EXPECT_THAT(text("ControlsLine2"), HasSubstr("LEAN BACK   J / A"));
    EXPECT_THAT(text("ControlsLine8"), HasSubstr("WHEELIE   UP + HOLD J + Q/E"))
        << "the wheelie's keys as they are bound";
    EXPECT_THAT(text("ControlsLine9"), HasSubstr("FRONT DOWN"));

    // The scene is entered afresh, so the overlay staying away shows that the first ride is
    // remembered beyond the scene.
    ASSERT_TRUE(engine().scenes().switchNow("Level1"));
    frames(1);
    EXPECT_FALSE(shown("ControlsOverlay")) << "only the first ride shows them unasked";
}

}  // namespace
