// A data file refused at load never strands the player: the scene shows what is wrong and a way
// on, whether the level selection, the results or the splash asked for it.

#include <gmock/gmock.h>

#include <algorithm>

#include "platform/core/game_object.hpp"
#include "platform/store/progress_store.hpp"
#include "platform/ui/widgets.hpp"
#include "scenes/data_folder_fixture.hpp"

namespace {

using nlohmann::json;

// Breaks one data file, enters the game by a path that reads it and follows the player through the
// fault screen to the way out. Each test patches its file before the first scene switch, then
// presses buttons by object name and steps frames until the expected scene is active. The fault is
// recognised by what the text of DataErrorText names, and the way out is the back button to the
// main menu or, where the menu itself shows the fault, the quit button.
class DataFaultScreen : public data_testing::DataFolderTest {
  protected:
    // The base class has pointed STUNT_TRIALS_DATA at the copied folder by now, and the scenes
    // must be registered before a test switches to one by name.
    DataFaultScreen() { registerGameScenes(); }

    bool shown(const char* name) { return engine().find(name) != nullptr; }
    /// The message on the fault screen, on one line.
    std::string message() {
        platform::GameObject* o = engine().find("DataErrorText");
        if (!o) return "(no message)";
        std::string text = o->getComponent<platform::Text>()->text;
        // Line breaks become spaces so that a searched phrase is found even where the screen wraps
        // it.
        std::replace(text.begin(), text.end(), '\n', ' ');
        return text;
    }
    bool runUntil(const std::string& scene, int limit) {
        // The name is looked at before each frame, so a scene that is already active costs no
        // frame, and limit stops the loop when the scene never comes.
        for (int i = 0; i < limit && engine().scenes().activeName() != scene; ++i) frames(1);
        return engine().scenes().activeName() == scene;
    }
};

TEST_F(DataFaultScreen, RefusedLevelFromTheLevelSelectionSaysWhyAndLeadsBackToTheMenu) {
    patch("levels/level03.json",
          json::parse(R"([{"op": "replace", "path": "/track/0/flat", "value": 1e6}])"));
    ASSERT_TRUE(engine().scenes().switchNow("Mainmenu"));
    frames(1);
    press("MissionModeButton");
    seconds(4.1);
    press("Level3Button");
    // The level's scene becomes active although its data is refused, and it is there that the
    // fault is shown.
    ASSERT_TRUE(runUntil("Level3", 30)) << "still on the loading panel of the menu";
    EXPECT_TRUE(shown("DataErrorPanel"));
    EXPECT_THAT(message(), testing::HasSubstr("levels/level03.json"));
    EXPECT_THAT(message(), testing::HasSubstr("(/track/0/flat)"));
    EXPECT_TRUE(log_.contains("Scene 'Level3' refused"));

    press("DataErrorBackButton");
    ASSERT_TRUE(runUntil("Mainmenu", 3));
    frames(1);
    EXPECT_TRUE(shown("MainMenuPanel"));
    EXPECT_FALSE(shown("DataErrorPanel"));
}

TEST_F(DataFaultScreen, BrokenVehicleFileStopsTheSplashOnAScreenThatLetsThePlayerQuit) {
    patch("vehicles.json",
          json::parse(R"([{"op": "replace", "path": "/motorbikes/2/price", "value": 1e12}])"));
    ASSERT_TRUE(engine().scenes().switchNow("Splash"));
    // The main menu is expected even though the vehicle file is broken: it is the scene that shows
    // the fault, and it has 300 frames to appear.
    ASSERT_TRUE(runUntil("Mainmenu", 60 * 5)) << "the splash stays up for good";
    frames(1);
    EXPECT_TRUE(shown("DataErrorPanel"));
    EXPECT_THAT(message(), testing::HasSubstr("vehicles.json"));
    EXPECT_THAT(message(), testing::HasSubstr("(/motorbikes/2/price)"));
    EXPECT_FALSE(shown("GarageButton")) << "no garage to sell the bike for a broken price";

    press("DataErrorQuitButton");
    EXPECT_TRUE(engine().app().quitRequested());
}

TEST_F(DataFaultScreen, RefusedNextLevelFromTheResultsAlsoLeadsBack) {
    patch("levels/level02.json",
          json::parse(R"([{"op": "replace", "path": "/timeLimit", "value": -1}])"));
    // These entries stand in for a level 1 just completed, which makes the next button of the
    // results ask for level 2, the broken one.
    store().setInt("Level", 1);
    store().setInt("Earning", 150);
    store().setString("GameOver", "LevelComplete");
    ASSERT_TRUE(engine().scenes().switchNow("Game Over"));
    frames(1);
    press("NextButton");
    ASSERT_TRUE(runUntil("Level2", 60 * 3));
    EXPECT_THAT(message(), testing::HasSubstr("(/timeLimit)"));
    press("DataErrorBackButton");
    EXPECT_TRUE(runUntil("Mainmenu", 3));
}

}  // namespace
