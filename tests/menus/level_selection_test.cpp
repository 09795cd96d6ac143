// The level selection: every opening opens all fifteen levels and makes sure a vehicle is
// chosen; a level button stores the level and loads its scene behind the bar; a locked level
// gets the lock dialog and loads nothing.

#include "menu_fixture.hpp"

#include <set>
#include <string>

#include "progress/keys.hpp"
#include "scenes/loading_caption.hpp"

namespace {

namespace keys = game::keys;

// Walks from the main menu to the level selection and checks what a choice leaves behind in the
// store, on the panels and as the active scene. Each test calls openMenu and then goToLevels, and
// sets any stored value the opening should meet before that. Most choices go through the buttons;
// a few tests call the script behind levels() directly, for input that no button gives. Tests that
// loop over several launches call relaunch before each case.
class LevelSelectionTest : public menu_testing::MenuTest {
  protected:
    bool locked(int level) {
        // The lock is the button's first child, so the order of its children matters here. The
        // level needs a button in the scene, from 1 to 15.
        auto* button = engine().scenes().active().findIncludingInactive(
            "Level" + std::to_string(level) + "Button");
        return button->transform().children().front()->gameObject().activeSelf();
    }
};

TEST_F(LevelSelectionTest, EveryOpeningOpensAllLevelsAndPicksAVehicleWhenNoneIs) {
    struct Case {
        const char* what;
        int unlockedBefore, vehicleBefore, vehicleAfter;
    };
    // Stored bikes 3 and 8 are kept, while 0, 12 and -3 all become 1. The level count ends at 15
    // whether it was below, as 0 and 3, or above, as 16 and 40.
    for (const Case& c : {Case{"fresh install", 0, 0, 1}, Case{"a bike already chosen", 3, 3, 3},
                          Case{"level 15 completed", 16, 8, 8},
                          Case{"a stored level count beyond the levels", 40, 0, 1},
                          Case{"a stored bike beyond the garage", 15, 12, 1},
                          Case{"a stored bike below the first", 15, -3, 1}}) {
        SCOPED_TRACE(c.what);
        relaunch(true);
        // Stored after the relaunch and before the menu opens, so that the opening finds these
        // values.
        store().setInt(keys::kUnlockedLevel, c.unlockedBefore);
        store().setInt(keys::kVehicle, c.vehicleBefore);
        openMenu();
        goToLevels();
        EXPECT_EQ(stored(keys::kUnlockedLevel), 15);
        EXPECT_EQ(stored(keys::kVehicle), c.vehicleAfter);
        for (int n = 1; n <= keys::kLevelCount; ++n) EXPECT_FALSE(locked(n)) << "level " << n;
        // The opening also preselects level 1, which selectlevel starts when no button was
        // pressed.
        EXPECT_EQ(levels().levelNum, 1);
    }
}

TEST_F(LevelSelectionTest, LevelButtonStoresTheLevelAndLoadsItsSceneBehindTheBar) {
    // A checkpoint left from an earlier ride, so that its reset to 0 by the level button can be
    // seen.
    store().setInt(keys::kCheckPoint, 2);
    openMenu();
    goToLevels();
    press("Level7Button");
    EXPECT_EQ(stored(keys::kLevel), 7);
    EXPECT_EQ(stored(keys::kCheckPoint), 0);
    EXPECT_TRUE(shown("Loading"));
    EXPECT_FALSE(shown("LockDialog"));
    float lastBar = 0.0f;
    // The bar is read before each frame, while the menu is still the active scene; lastBar keeps
    // the last value seen before the switch. The cap of 30 frames ends the loop if the level never
    // loads.
    for (int frame = 0; frame < 30 && engine().scenes().activeName() == "Mainmenu"; ++frame) {
        lastBar = component<platform::Slider>("LoadingBar").value();
        frames(1);
    }
    EXPECT_EQ(engine().scenes().activeName(), "Level7");
    EXPECT_GT(lastBar, 0.0f) << "the bar follows the load";
}

TEST_F(LevelSelectionTest, LoadingPanelNamesTheChosenLevelWithItsTip) {
    struct Case {
        int level;
        const char* title;
    };
    // A set drops equal tips, so a size above one means at least two of the four levels differ.
    std::set<std::string> tips;
    for (const Case& c : {Case{1, "Level 1: First Ride"}, Case{7, "Level 7: Bridge Run"},
                          Case{8, "Level 8: Log Pile"}, Case{15, "Level 15: Final Trial"}}) {
        SCOPED_TRACE(c.level);
        relaunch(true);
        openMenu();
        goToLevels();
        EXPECT_EQ(text("LoadingLevelName"), "") << "nothing is loading yet";
        press("Level" + std::to_string(c.level) + "Button");
        frames(1);
        ASSERT_TRUE(shown("Loading"));
        EXPECT_TRUE(shown("LoadingLevelName"));
        EXPECT_EQ(text("LoadingLevelName"), c.title);
        EXPECT_EQ(text("LoadingText"), "LOADING...");
        EXPECT_EQ(text("LoadingTip"), game::ridingTip(c.level));
        EXPECT_FALSE(text("LoadingTip").empty());
        tips.insert(text("LoadingTip"));
    }
    EXPECT_GT(tips.size(), 1u) << "the tip changes with the level";
}

// The way back uses the same Loading panel as a level does, so its level name and tip must be
// empty here.
TEST_F(LevelSelectionTest, LoadingPanelNamesNoLevelOnTheWayBackToTheMenu) {
    openMenu();
    goToLevels();
    press("LevelBackButton");
    frames(1);
    ASSERT_TRUE(shown("Loading"));
    EXPECT_EQ(text("LoadingLevelName"), "");
    EXPECT_EQ(text("LoadingTip"), "");
}

TEST_F(LevelSelectionTest, LockedLevelShowsTheDialogAndLoadsNothing) {
    openMenu();
    goToLevels();
    // Lowered on the script after the opening, since every opening puts the count back to 15 and a
    // smaller stored value would be lost.
    levels().unlockLevelNum = 5;  // as if only five levels were open
    press("Level9Button");
    EXPECT_TRUE(shown("LockDialog"));
    EXPECT_FALSE(shown("Loading"));
    EXPECT_EQ(stored(keys::kLevel), 9) << "stored before the refusal";
    // Gives a load that had started by mistake time to switch the scene.
    frames(10);
    EXPECT_EQ(engine().scenes().activeName(), "Mainmenu");
    press("LockDialogOkButton");
    EXPECT_FALSE(shown("LockDialog"));
}

TEST_F(LevelSelectionTest, NonNumericLevelNameStopsAfterTheClick) {
    openMenu();
    goToLevels();
    // The whole name must be a number. A lenient parse such as std::stoi would take "7a" and " 7"
    // as 7. Unlike a locked level, which is stored before its refusal, these must leave the level
    // key unset.
    for (const char* bad : {"", "7a", "seven", " 7"}) {
        SCOPED_TRACE(bad);
        levels().LoadLevel(bad);
        EXPECT_FALSE(store().hasKey(keys::kLevel));
        EXPECT_FALSE(shown("Loading"));
    }
}

TEST_F(LevelSelectionTest, SelectLevelWithoutAChoiceStartsLevelOne) {
    openMenu();
    goToLevels();
    // No button was pressed, so the level is the 1 that the opening preselected.
    levels().selectlevel();
    EXPECT_EQ(stored(keys::kLevel), 1);
    frames(10);
    EXPECT_EQ(engine().scenes().activeName(), "Level1");
}

TEST_F(LevelSelectionTest, UnlockButtonRaisesTheCountUntilTheNextOpening) {
    openMenu();
    goToLevels();
    levels().unlocklevelbutton();
    // One more than the 15 set by the opening; the next opening sets it back.
    EXPECT_EQ(stored(keys::kUnlockedLevel), 16);
    press("LevelBackButton");
    // Going back takes a second, so the wait outlasts it before the selection is opened again.
    seconds(1.1);
    goToLevels();
    EXPECT_EQ(stored(keys::kUnlockedLevel), 15);
}

TEST_F(LevelSelectionTest, BackReturnsToTheMainMenuAfterOneSecond) {
    openMenu();
    goToLevels();
    press("LevelBackButton");
    EXPECT_TRUE(shown("Loading"));
    // The two waits stand on either side of the one-second delay: at 0.9 s the panel is still
    // there, at 1.1 s it is gone.
    seconds(0.9);
    EXPECT_TRUE(shown("LevelSelectionPanel"));
    seconds(0.2);
    EXPECT_FALSE(shown("LevelSelectionPanel"));
    EXPECT_FALSE(shown("LevelSelectionScript"));
    EXPECT_FALSE(shown("Loading"));
    EXPECT_TRUE(shown("MainMenuPanel"));
    EXPECT_TRUE(shown("MainMenuScript"));
    EXPECT_FALSE(levels().check);
}

TEST_F(LevelSelectionTest, ALevelThatRefusesToLoadGivesTheSelectionBack) {
    // Level 3's data is broken: its scene refuses to build. Registered ahead of the game's own
    // scenes, this builder is the one the name finds.
    engine().scenes().registerScene("Level3", [](platform::Scene&) {
        // Thrown while the scene is being built, so the switch fails after the loading panel is
        // already up.
        throw std::runtime_error("levels/level03.json: /timeLimit: missing");
    });
    openMenu();
    goToLevels();
    press("Level3Button");
    EXPECT_TRUE(shown("Loading"));
    frames(5);
    // The refused scene never replaces the menu, so the checks and the next press below work on
    // the same menu as before.
    EXPECT_EQ(engine().scenes().activeName(), "Mainmenu");
    EXPECT_FALSE(shown("Loading")) << "the player is not left behind the loading panel";
    EXPECT_TRUE(shown("LevelSelectionPanel"));
    EXPECT_TRUE(log_.contains("Scene 'Level3' refused"));
    press("Level4Button");
    frames(5);
    EXPECT_EQ(engine().scenes().activeName(), "Level4") << "another level still loads";
}

}  // namespace
