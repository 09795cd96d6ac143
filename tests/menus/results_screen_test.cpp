// The results screen: what each ending shows and pays, the unlock, the rate prompt, and the three
// ways on behind an interstitial and the loading bar. The course's variant by its differences.

#include <gmock/gmock.h>

#include "levels/free_mode_game_manager.hpp"
#include "menus/final_game_over.hpp"
#include "menus/final_game_over1.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/null_audio_device.hpp"
#include "platform/core/game_object.hpp"
#include "platform/store/progress_store.hpp"
#include "platform/ui/widgets.hpp"
#include "progress/deployment_settings.hpp"
#include "progress/run_result.hpp"
#include "services/ads_plugin_script.hpp"
#include "support/test_engine.hpp"

namespace {

using game::FinalGameOver;
using game::FinalGameOver1;
using platform::GameObject;

// Drives the results screen through the store, the way the game does: a test writes a run with
// finishRun, loads the scene with openResults, then reads the active objects, the labels and the
// store. Since the scene reads only what is stored, a test can also leave keys out to play a fresh
// install.
class Results : public testing_support::EngineTest {
  protected:
    /// A finished run of `level`, stored as the level's manager stores it.
    void finishRun(int level, const char* how, int earning = 0, int time = 0) {
        // The level is stored apart because storeRunResult takes only the earning, the time and
        // the ending. Without it the screen would work from whatever level an earlier step left
        // behind.
        store().setInt("Level", level);
        game::storeRunResult(earning, time, how);
    }
    /// Opens "Game Over" and runs its first frame.
    void openResults() {
        // The check lets a test open the results several times on one engine without registering
        // the scenes again.
        if (!engine().scenes().hasScene("Game Over")) registerGameScenes();
        // Switching to "Game Over" while it is already active loads it afresh. The tests that open
        // the results twice in a row depend on that.
        ASSERT_TRUE(engine().scenes().switchNow("Game Over"));
        frames(1);
    }
    // Inactive objects are not found, so this means present and active. A hidden panel and a
    // missing one both read as false.
    bool shown(const std::string& name) { return engine().find(name) != nullptr; }
    // There is no null check here: the label must be active and carry a Text, or the test crashes
    // instead of failing.
    std::string text(const char* name) {
        return engine().find(name)->getComponent<platform::Text>()->text;
    }
    // Looked up on each call, because openResults replaces the scene. Don't keep the reference
    // across a scene change.
    FinalGameOver& screen() {
        return *engine().find("GameOverScreen")->getComponent<FinalGameOver>();
    }
    int plays(const char* clip) {
        return dynamic_cast<platform::NullAudioDevice&>(engine().audio()).plays(clip);
    }
    // Needs the ads script to exist. Callers compare two readings, so what counts is the
    // difference and not the number itself.
    int interstitials() { return game::AdsPluginScript::instance->interstitialRequests(); }
    // The limit is in seconds at 60 frames each: 3.0 allows 180 frames. The name is checked before
    // each frame, so a scene that is already active costs none, and the last return catches an
    // arrival on the final frame.
    bool runUntilScene(const std::string& scene, double limit) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            if (engine().scenes().activeName() == scene) return true;
            frames(1);
        }
        return engine().scenes().activeName() == scene;
    }
};

// Each row is one stored ending on its own launch. The unlock column holds the rule: completing
// level 4 with 4 unlocked opens 5, replaying level 3 with 15 unlocked leaves 15, and completing
// level 15 stores 16. Endings other than LevelComplete leave the unlock alone.
TEST_F(Results, EachResultShowsItsPanelSoundAndNumbersAndPaysItsEarning) {
    struct Case {
        const char* gameOver;  // nullptr: nothing stored at all (a fresh install)
        int earning, time, level, unlockedBefore;
        const char* panel;  // nullptr: none
        const char* sound;
        int unlockedAfter;
    };
    const Case cases[] = {
        {"Crash", 0, 0, 4, 4, "CrashPanel", "try again", 4},
        {"TimeUp", 0, 0, 4, 4, "TimeUpPanel", "try again", 4},
        {"LevelComplete", 150, 37, 4, 4, "LevelCompletePanel", "level complete", 5},
        {"LevelComplete", 150, 12, 3, 15, "LevelCompletePanel", "level complete", 15},
        {"LevelComplete", 150, 5, 15, 15, "LevelCompletePanel", "level complete", 16},
        {"LevelSkipped", 0, 0, 4, 4, nullptr, nullptr, 4},
        {nullptr, 0, 0, 0, 0, nullptr, nullptr, 0},
    };
    const char* panels[] = {"CrashPanel", "TimeUpPanel", "LevelCompletePanel"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gameOver ? c.gameOver : "fresh store") + " on level " +
                     std::to_string(c.level));
        // Passing true also empties the store. The last row relies on it, expecting zeros after
        // rows that stored 500 and more.
        relaunch(true);
        if (c.gameOver) {
            // Starting from 500 tells adding from overwriting: a 150 payout must give 650.
            store().setInt("TotalEarning", 500);
            store().setInt("UnlockedLevel", c.unlockedBefore);
            finishRun(c.level, c.gameOver, c.earning, c.time);
        }
        openResults();
        const int before = c.gameOver ? 500 : 0;
        EXPECT_EQ(store().getInt("TotalEarning"), before + c.earning);
        // The screen's own total must already include the payout, not the amount from before it.
        EXPECT_EQ(screen().totalEarning, before + c.earning);
        EXPECT_EQ(text("TimeText"), " " + std::to_string(c.time) + " Sec");
        EXPECT_EQ(text("EarningText"), " $ " + std::to_string(c.earning));
        // The null test comes first because a std::string can't be built from a null pointer. On a
        // row without a panel the three must be hidden.
        for (const char* p : panels) EXPECT_EQ(shown(p), c.panel && std::string(c.panel) == p) << p;
        // The && binds tighter than the ?:, so a row with no sound expects 0. Expecting exactly 1
        // also catches a clip played twice.
        EXPECT_EQ(plays("try again"), c.sound && std::string(c.sound) == "try again" ? 1 : 0);
        EXPECT_EQ(plays("level complete"),
                  c.sound && std::string(c.sound) == "level complete" ? 1 : 0);
        EXPECT_EQ(store().getInt("UnlockedLevel"), c.unlockedAfter);
        EXPECT_EQ(shown("Loading"), c.panel == nullptr) << "no panel: on to the menu";
        EXPECT_EQ(log_.errors(), 0);
    }
}

// A result the screen does not know shows no panel, so no button: the screen goes on to the
// main menu by itself (behind its loading bar, without an ad the player never asked for).
TEST_F(Results, AResultWithNoPanelGoesOnToTheMenu) {
    // The empty string stands for no stored run. "crash" shows that the match is case-sensitive,
    // and "LevelSkipped" is an ending that the course's screen knows but this one doesn't.
    for (const char* gameOver : {"", "Crashed", "crash", "LevelSkipped"}) {
        SCOPED_TRACE(std::string("GameOver '") + gameOver + "'");
        relaunch(true);
        // Set to a value other than zero so that the 0 expected below proves the checkpoint was
        // cleared.
        store().setInt("CheckPoint", 2);
        if (*gameOver) finishRun(4, gameOver);
        openResults();
        const int ads = interstitials();
        EXPECT_TRUE(shown("Loading"));
        EXPECT_TRUE(runUntilScene("Mainmenu", 3.0));
        EXPECT_EQ(store().getInt("CheckPoint"), 0);
        EXPECT_EQ(interstitials(), ads);
        EXPECT_TRUE(log_.contains("Menu", "No result to show"));
    }
}

// The payment mark lives in the store: storeRunResult clears it and the payout sets it together
// with the money. So 100 + 150 gives 250 however often the scene loads, until another run is
// stored.
TEST_F(Results, EachFinishedRunIsPaidOnceHoweverOftenTheScreenOpens) {
    store().setInt("TotalEarning", 100);
    finishRun(2, "LevelComplete", 150, 20);
    openResults();
    EXPECT_EQ(store().getInt("TotalEarning"), 250);

    // The results scene again (a second ending of the same run), then a new launch into it.
    openResults();
    EXPECT_EQ(store().getInt("TotalEarning"), 250);
    EXPECT_EQ(screen().totalEarning, 250);
    EXPECT_EQ(text("EarningText"), " $ 150") << "the run's earning is still shown";
    EXPECT_TRUE(shown("LevelCompletePanel"));
    // Without the argument the store is kept, so this checks that the mark outlives the process's
    // engine and not just the scene.
    relaunch();
    openResults();
    EXPECT_EQ(store().getInt("TotalEarning"), 250);

    // The next run is paid again, once.
    finishRun(3, "LevelComplete", 150, 20);
    openResults();
    openResults();
    // 250 + 150, with the second opening adding nothing.
    EXPECT_EQ(store().getInt("TotalEarning"), 400);
}

TEST_F(Results, TwoEndingsOfOneRunPayOnce) {
    // Both rider sensors cross the line a frame apart: two endings, two loads of the results.
    registerGameScenes();
    store().setInt("Level", 1);
    store().setInt("Vehicle", 1);
    ASSERT_TRUE(engine().scenes().switchNow("Level1"));
    frames(1);
    auto& manager = *game::FreeModeGameManager::instance;
    manager.LevelComplete();
    frames(1);
    manager.LevelComplete();
    ASSERT_TRUE(runUntilScene("Game Over", 3.0));
    // Gives the load asked for by the second ending time to go through before the loads are
    // counted.
    frames(10);
    EXPECT_EQ(engine().scenes().activeName(), "Game Over");
    // With only one load the payout check below would pass without testing anything, so this stops
    // the test.
    ASSERT_EQ(log_.count("Scene 'Game Over' loaded"), 2) << "the results did not open twice";
    // One payout of 150 on an empty total; paying on both loads would leave 300.
    EXPECT_EQ(store().getInt("TotalEarning"), 150);
}

// 2147483600 + 150 is 2147483750, which is 103 above the largest 32-bit int. The payout must stop
// at that limit, since a wrapped sum would be negative.
TEST_F(Results, PayoutNearTheLimitDoesNotWrapIntoDebt) {
    store().setInt("TotalEarning", 2147483600);
    finishRun(1, "LevelComplete", 150, 20);
    openResults();
    EXPECT_EQ(store().getInt("TotalEarning"), 2147483647);
}

// The prompt depends on three things: a completed level, a level number divisible by 3, and RateUs
// still being 0. The steps below change one of them at a time.
TEST_F(Results, RatePromptOnEveryThirdLevelUntilAccepted) {
    for (int level = 1; level <= 15; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        finishRun(level, "LevelComplete", 150, 10);
        openResults();
        EXPECT_EQ(shown("RateDialog"), level % 3 == 0);
    }
    // Level 6 would ask if completed, so only the ending can be what keeps the dialog away.
    finishRun(6, "Crash");
    openResults();
    EXPECT_FALSE(shown("RateDialog")) << "only a completed level asks";

    // Later only hides it; it asks again next time.
    finishRun(6, "LevelComplete", 150, 10);
    openResults();
    press("RateLaterButton");
    EXPECT_FALSE(shown("RateDialog"));
    EXPECT_TRUE(shown("LevelCompletePanel"));
    EXPECT_EQ(store().getInt("RateUs"), 0);
    // This run is already paid, yet the dialog returns: the prompt does not hang on the payout.
    openResults();
    ASSERT_TRUE(shown("RateDialog"));

    press("RateNowButton");
    EXPECT_FALSE(shown("RateDialog"));
    EXPECT_EQ(store().getInt("RateUs"), 1);
    // ElementsAre wants exactly one link, so opening the store page twice would fail too.
    EXPECT_THAT(engine().app().openedLinks(),
                testing::ElementsAre(game::deploymentSettings().storePage));
    for (int level : {9, 12, 15}) {
        finishRun(level, "LevelComplete", 150, 10);
        // The relaunch comes after the run is stored, so both the result and the accepted prompt
        // must be read back from the store.
        relaunch();
        openResults();
        EXPECT_FALSE(shown("RateDialog")) << "asked again on level " << level;
    }
}

// The level is stored before the new scene loads: Next from 4 stores 5 and loads "Level5", while
// Restart and Menu leave 4. These three clear the checkpoint; Respawn, tested below, keeps it.
TEST_F(Results, WaysOnEachAskForAnInterstitialAndLoadBehindTheBar) {
    struct Case {
        const char* button;
        const char* result;
        const char* scene;
        int levelAfter;
    };
    const Case cases[] = {
        {"NextButton", "LevelComplete", "Level5", 5},
        {"RestartButton", "LevelComplete", "Level4", 4},
        {"RestartButton", "Crash", "Level4", 4},
        {"MenuButton", "TimeUp", "Mainmenu", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " after " + c.result);
        relaunch(true);
        store().setInt("CheckPoint", 2);
        finishRun(4, c.result, 0, 0);
        openResults();
        // Read after the screen has opened, so the +1 below belongs to the button alone.
        const int adsBefore = interstitials();
        press(c.button);
        EXPECT_EQ(interstitials(), adsBefore + 1);
        EXPECT_TRUE(shown("Loading"));
        EXPECT_EQ(store().getInt("CheckPoint"), 0);
        EXPECT_EQ(store().getInt("Level"), c.levelAfter);
        auto* bar = engine().find("LoadingBar")->getComponent<platform::Slider>();
        frames(1);
        // One frame in, the bar must have moved but not be full, which shows that the load is
        // spread over several frames.
        EXPECT_GT(bar->value(), 0.0f);
        EXPECT_LT(bar->value(), 100.0f);
        EXPECT_TRUE(runUntilScene(c.scene, 1.0));
    }
}

// Respawn differs from Restart in two ways: it keeps the checkpoint and asks for no interstitial.
TEST_F(Results, RespawnStartsTheStoredLevelAtTheStoredCheckpoint) {
    store().setInt("Vehicle", 1);
    store().setInt("CheckPoint", 2);
    finishRun(3, "Crash");
    openResults();
    const int adsBefore = interstitials();
    press("RespawnButton");
    EXPECT_TRUE(shown("Loading"));
    EXPECT_EQ(interstitials(), adsBefore);
    ASSERT_TRUE(runUntilScene("Level3", 1.0));
    EXPECT_EQ(store().getInt("CheckPoint"), 2);
    EXPECT_EQ(store().getInt("Level"), 3);
}

TEST_F(Results, LevelFifteenHidesNextAndNextDoesNothing) {
    finishRun(15, "LevelComplete", 150, 10);
    openResults();
    EXPECT_TRUE(shown("LevelCompletePanel"));
    EXPECT_FALSE(shown("NextButton"));
    EXPECT_TRUE(shown("RestartButton"));
    const int adsBefore = interstitials();
    // Called directly because the button is hidden and can't be pressed. Next must hold the limit
    // itself and not lean on the hidden button.
    screen().Next();
    frames(10);
    EXPECT_EQ(store().getInt("Level"), 15);
    EXPECT_EQ(interstitials(), adsBefore);
    EXPECT_FALSE(shown("Loading"));
    EXPECT_EQ(engine().scenes().activeName(), "Game Over");

    // Level 14 still goes on to 15.
    finishRun(14, "LevelComplete", 150, 10);
    openResults();
    press("NextButton");
    EXPECT_TRUE(runUntilScene("Level15", 1.0));
}

TEST_F(Results, AWayOnToASceneThatIsNotThereGivesTheScreenBack) {
    // Opened straight from the command line on a fresh store there is no level: restarting or
    // going back to a checkpoint names "Level0", which is not in the build list.
    for (const char* button : {"RestartButton", "RespawnButton"}) {
        SCOPED_TRACE(button);
        relaunch(true);
        // Written directly instead of through finishRun, which would also store a level. With that
        // key absent the level reads as 0, hence "Level0".
        store().setString("GameOver", "Crash");
        openResults();
        // Cleared so that the message checked below can only come from this press.
        log_.clear();
        press(button);
        frames(3);
        EXPECT_EQ(engine().scenes().activeName(), "Game Over");
        EXPECT_FALSE(shown("Loading")) << "the player is not left behind the loading panel";
        EXPECT_TRUE(shown("CrashPanel"));
        EXPECT_TRUE(log_.contains("Scene 'Level0' is not in the build list"));
        // Leaving by another button shows that the failed load did not leave the screen stuck in a
        // loading state.
        press("MenuButton");
        EXPECT_TRUE(runUntilScene("Mainmenu", 1.0)) << "the other ways on still work";
    }
}

// --- the course's results screen ------------------------------------------------------------

class CourseResults : public Results {
  protected:
    /// A results scene carrying FinalGameOver1, and (unless told) a stand-in course scene to
    /// load.
    void openCourseResults(bool withCourseScene = true) {
        if (withCourseScene)
            registerScene("Gameplay", [](platform::Scene& s) { s.createObject("Course"); });
        registerScene("Mainmenu", [](platform::Scene& s) { s.createObject("Menu"); });
        registerScene("CourseResults", [](platform::Scene& s) {
            GameObject& root = s.createObject("Results");
            root.addComponent<platform::AudioSource>();
            // The component is added first and its fields are filled in below, so it must not use
            // them until the builder is done. The frame run at the end of openCourseResults is
            // what lets the screen open.
            auto& r = root.addComponent<FinalGameOver1>();
            auto panel = [&](const char* name) -> GameObject& {
                GameObject& o = s.createObject(name);
                // Panels start hidden, so a panel that is shown was turned on by the screen.
                // NextButton below starts active instead, and the screen has to hide it on level
                // 15.
                o.setActive(false);
                return o;
            };
            r.crash = panel("CrashPanel");
            r.timeUp = panel("TimeUpPanel");
            r.levelComplete = panel("LevelCompletePanel");
            r.loading = panel("Loading");
            r.dialog = panel("RateDialog");
            r.levelSkippedDialog = panel("SkipDialog");
            r.NextButtonSkip = s.createObject("NextButton");
            r.earningTxt = s.createObject("EarningText");
            r.earningTxt->addComponent<platform::Text>();
            r.timeTxt = s.createObject("TimeText");
            r.timeTxt->addComponent<platform::Text>();
            r.skippedLevelText = s.createObject("SkipText").addComponent<platform::Text>();
            auto clip = [](const char* name) { return platform::AudioClip::made(name, 44100, {}); };
            r.levelCompleteClip = clip("level complete");
            r.CrashClip = clip("crash");
        });
        ASSERT_TRUE(engine().scenes().switchNow("CourseResults"));
        frames(1);
    }
    void registerScene(const std::string& name, platform::SceneBuilder build) {
        // The first registration of a name wins, so openCourseResults can be called repeatedly,
        // and a test may register its own scene beforehand.
        if (!engine().scenes().hasScene(name))
            engine().scenes().registerScene(name, std::move(build));
    }
    // Points at the screen of the scene now loaded. Call it again after each openCourseResults
    // instead of keeping the reference.
    FinalGameOver1& course() { return *FinalGameOver1::instance; }
};

TEST_F(CourseResults, OpensLikeTheLevelScreenAndPublishesItself) {
    store().setInt("UnlockedLevel", 4);
    finishRun(4, "LevelComplete", 300, 33);
    openCourseResults();
    ASSERT_TRUE(FinalGameOver1::instance);
    EXPECT_EQ(&course().gameObject(), engine().find("Results"));
    EXPECT_EQ(store().getInt("TotalEarning"), 300);
    EXPECT_EQ(text("TimeText"), " 33 Sec");
    EXPECT_EQ(text("EarningText"), " $ 300");
    EXPECT_TRUE(shown("LevelCompletePanel"));
    EXPECT_EQ(store().getInt("UnlockedLevel"), 5);
    EXPECT_TRUE(shown("NextButton"));
    openCourseResults();
    EXPECT_EQ(store().getInt("TotalEarning"), 300) << "paid twice";
}

// The unlock goes up by one from what is stored, whatever level was skipped: skipping 7 with 2
// unlocked gives 3, not 8. On level 15 there is nothing after it, so the unlock stays at 2 and
// neither the dialog nor Next appears.
TEST_F(CourseResults, SkippedLevelOpensTheNextWithoutComparing) {
    struct Case {
        int level;
        bool dialog;
        int unlockedAfter;
    };
    for (const Case& c : {Case{7, true, 3}, Case{14, true, 3}, Case{15, false, 2}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        relaunch(true);
        store().setInt("UnlockedLevel", 2);
        finishRun(c.level, "LevelSkipped");
        openCourseResults();
        EXPECT_EQ(shown("SkipDialog"), c.dialog);
        EXPECT_EQ(store().getInt("UnlockedLevel"), c.unlockedAfter);
        if (c.dialog) {
            EXPECT_EQ(text("SkipText"), "You Have Skip Level No " + std::to_string(c.level));
        }
        EXPECT_EQ(shown("NextButton"), c.level != 15);
    }
}

TEST_F(CourseResults, AResultWithNoPanelGoesOnToTheMenu) {
    finishRun(5, "Crashed");
    openCourseResults();
    EXPECT_TRUE(shown("Loading"));
    // The limit leaves room for the course's two-second wait behind the loading panel, plus the
    // load.
    EXPECT_TRUE(runUntilScene("Mainmenu", 2.5));
    EXPECT_TRUE(log_.contains("Menu", "No course result to show"));
}

TEST_F(CourseResults, WithoutACourseSceneTheWaysOnGiveTheScreenBack) {
    // Only "Mainmenu" is there to load: the course scene is not in the build list.
    registerScene("Mainmenu", [](platform::Scene& s) { s.createObject("Menu"); });
    struct Case {
        const char* what;
        void (FinalGameOver1::*way)();
        double waitsFirst;  // seconds of loading panel before the load is tried
    };
    // Next tries its load at once, while Restart first waits 2 s, so the two fail at different
    // moments.
    for (const Case& c : {Case{"next", &FinalGameOver1::Next, 0.0},
                          Case{"restart", &FinalGameOver1::Restart, 2.0}}) {
        SCOPED_TRACE(c.what);
        finishRun(5, "Crash");
        openCourseResults(false);
        (course().*c.way)();
        if (c.waitsFirst > 0.0) {
            // Stops at 1.9 s, while the panel must still be up. The 0.2 s that follow pass the 2 s
            // mark, and the failed load must then take the panel down.
            seconds(c.waitsFirst - 0.1);
            EXPECT_TRUE(shown("Loading"));
        }
        seconds(0.2);
        EXPECT_EQ(engine().scenes().activeName(), "CourseResults");
        EXPECT_FALSE(shown("Loading")) << "the player is not left behind the loading panel";
    }
}

TEST_F(CourseResults, WaysOnLoadTheCourseWithoutAds) {
    finishRun(5, "Crash");
    store().setInt("CheckPoint", 3);
    openCourseResults();
    // The scenes registered here add no ads script, so the instance may be null; the check at the
    // end is guarded the same way.
    const int adsBefore = game::AdsPluginScript::instance ? interstitials() : 0;

    // Restart: 2 s of game time, then the course directly, checkpoint kept, time running again.
    engine().time().setTimeScale(0.0f);  // the course's crash panel froze the game
    course().Restart();
    EXPECT_TRUE(shown("Loading"));
    EXPECT_EQ(engine().time().timeScale(), 1.0f);
    seconds(1.9);
    EXPECT_EQ(engine().scenes().activeName(), "CourseResults");
    // 1.9 s have passed, so these 18 frames reach just beyond the 2 s mark.
    EXPECT_TRUE(runUntilScene("Gameplay", 0.3));
    EXPECT_EQ(store().getInt("CheckPoint"), 3);

    // Next: the next course level from its start, loaded at once.
    openCourseResults();
    course().Next();
    // Level 5 was stored, so Next makes it 6. The checkpoint of 3 that Restart kept is cleared
    // here, because the new level starts from its beginning.
    EXPECT_EQ(store().getInt("Level"), 6);
    EXPECT_EQ(store().getInt("CheckPoint"), 0);
    EXPECT_TRUE(runUntilScene("Gameplay", 0.2));

    // Menu: 2 s, then the main menu.
    openCourseResults();
    course().mainMenu();
    seconds(1.9);
    EXPECT_EQ(engine().scenes().activeName(), "CourseResults");
    EXPECT_TRUE(runUntilScene("Mainmenu", 0.3));
    // Going to the menu leaves the level that Next stored.
    EXPECT_EQ(store().getInt("Level"), 6);
    if (game::AdsPluginScript::instance) {
        EXPECT_EQ(interstitials(), adsBefore);
    }
}

}  // namespace
