// The level run: start poses, countdown, timer, pause, the three endings, restart, respawn, menu.

#include <gmock/gmock.h>

#include <cmath>

#include "levels/free_mode_game_manager.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/animation.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/scene_names.hpp"
#include "scenes/level_data.hpp"
#include "services/ads_plugin_script.hpp"
#include "support/test_engine.hpp"

namespace {

using game::FreeModeGameManager;
using platform::GameObject;

// Drives a whole level run from outside: a test opens Level1 on a prepared store, steps frames or
// seconds, presses buttons or calls the manager, and then reads what is shown, stored, logged or
// loaded. The stored vehicle and checkpoint take effect while the level opens, so they are set
// before the scene switch. The manager is reached through its static instance, which changes when
// the level reloads. Tests that open the level several times relaunch the engine in between,
// because opening also registers the scenes.
class LevelRun : public testing_support::EngineTest {
  protected:
    /// Opens "Level1" on a store holding `vehicle` and `checkPoint`, and runs its first frame.
    void openLevel(int vehicle = 1, int checkPoint = 0) {
        registerGameScenes();
        store().setInt("Level", 1);
        store().setInt("Vehicle", vehicle);
        store().setInt("CheckPoint", checkPoint);
        ASSERT_TRUE(engine().scenes().switchNow("Level1"));
        frames(1);
    }
    // Looks the instance up on each call, so after a reload it gives the new manager. A reference
    // kept across a reload would refer to the old one.
    FreeModeGameManager& manager() { return *FreeModeGameManager::instance; }
    // A name the scene does not have counts as not shown, so a check for false also passes when
    // the object is absent.
    bool shown(const char* name) {
        GameObject* o = engine().scenes().active().findIncludingInactive(name);
        return o && o->activeInHierarchy();
    }
    // Vehicles are numbered from 1. The search includes inactive objects because only the chosen
    // vehicle is switched on.
    GameObject& vehicle(int n) {
        return *engine().scenes().active().findIncludingInactive("Vehicle" + std::to_string(n));
    }
    glm::vec3 spawn(int i) {
        return engine()
            .scenes()
            .active()
            .findIncludingInactive("Spawn" + std::to_string(i))
            ->transform()
            .position();
    }
    /// Runs frames until `scene` is open or `limit` seconds have passed.
    bool runUntilScene(const std::string& scene, double limit) {
        // A limit of 1.0 allows 60 frames. A frame is run before each comparison, so at least one
        // passes even if the name already matches.
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            frames(1);
            if (engine().scenes().activeName() == scene) return true;
        }
        return false;
    }
    // A running total, so tests take it before a button is pressed and compare the difference.
    int interstitials() { return game::AdsPluginScript::instance->interstitialRequests(); }
};

TEST_F(LevelRun, EachEndingWaitsTwoSecondsThenStoresItsResultInOrderAndLoadsResults) {
    struct Case {
        const char* name;
        void (FreeModeGameManager::*start)();
        int earning;
        int time;
        const char* gameOver;
    };
    // The finish is the only ending that pays or keeps a time. With 39.9 s on the clock, the 2 s
    // wait leaves 37.9, which is stored as 37 whole seconds.
    const Case cases[] = {
        {"finish", &FreeModeGameManager::LevelComplete, 150, 37, "LevelComplete"},
        {"crash", &FreeModeGameManager::GameOver, 0, 0, "Crash"},
        {"time over", &FreeModeGameManager::TimeOver, 0, 0, "TimeUp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a store without the result of the case before it, or the check that
        // "GameOver" is still missing would fail.
        relaunch(true);
        openLevel();
        seconds(7);  // past the countdown
        manager().mytime = 39.9f;
        (manager().*c.start)();
        // Stops a tenth of a second short of the 2 s wait, to show that nothing is stored early;
        // the result then has to arrive within the next second.
        seconds(1.9);
        EXPECT_FALSE(store().hasKey("GameOver")) << "stored before the 2-s wait ended";
        ASSERT_TRUE(runUntilScene("Game Over", 1.0));
        EXPECT_EQ(store().getInt("Earning"), c.earning);
        EXPECT_EQ(store().getInt("Time"), c.time);
        EXPECT_EQ(store().getString("GameOver"), c.gameOver);
    }
}

TEST_F(LevelRun, CountdownShowsThreeTwoOneThenHandsOverTheControls) {
    openLevel();
    EXPECT_TRUE(shown("ObjectiveDialog"));
    EXPECT_FALSE(shown("Controls"));
    EXPECT_TRUE(shown("Three"));
    // Each digit stands for 2 s. The extra 0.05 s, three frames, puts this and the following
    // checks just past a change, at about 2.05, 4.05 and 6.05 s.
    seconds(2.05);
    EXPECT_FALSE(shown("Three"));
    EXPECT_TRUE(shown("Two"));
    seconds(2.0);
    EXPECT_FALSE(shown("Two"));
    EXPECT_TRUE(shown("One"));
    EXPECT_FALSE(shown("Controls"));
    seconds(2.0);
    EXPECT_FALSE(shown("ObjectiveDialog"));
    EXPECT_TRUE(shown("Controls"));
    EXPECT_TRUE(shown("One")) << "the last digit is left up";
}

TEST_F(LevelRun, OkDuringTheCountdownShowsControlsAtOnceAndTheDigitsGoOn) {
    openLevel();
    seconds(1);
    press("OK");
    EXPECT_FALSE(shown("ObjectiveDialog"));
    EXPECT_TRUE(shown("Controls"));
    seconds(1.5);
    EXPECT_TRUE(shown("Two"));
    // About 6.5 s have now passed, so the countdown has ended. Its end must neither bring the
    // dialog back nor take away the controls that OK gave early.
    seconds(4);
    EXPECT_FALSE(shown("ObjectiveDialog"));
    EXPECT_TRUE(shown("Controls"));
}

TEST_F(LevelRun, PauseFreezesCountdownTimerAndEndingsUntilResume) {
    openLevel();
    seconds(1);
    press("PauseButton");
    EXPECT_TRUE(shown("PauseMenu"));
    EXPECT_FALSE(shown("Controls"));
    const float frozen = manager().mytime;
    // Started during the pause, so its 2 s wait must not move until the game resumes, although 10
    // s of frames follow.
    manager().GameOver();
    seconds(10);
    EXPECT_TRUE(shown("Three")) << "countdown went on while paused";
    EXPECT_FLOAT_EQ(manager().mytime, frozen);
    EXPECT_FALSE(store().hasKey("GameOver")) << "an ending finished while paused";
    press("Resume");
    EXPECT_FALSE(shown("PauseMenu"));
    // One second before the pause and 1.2 after it make 2.2 s of countdown, just past the change
    // to Two. The crash ending has 0.8 s left by then, which fits the one-second limit below.
    seconds(1.2);
    EXPECT_TRUE(shown("Two")) << "countdown did not continue where it stopped";
    ASSERT_TRUE(runUntilScene("Game Over", 1.0));
    EXPECT_EQ(store().getString("GameOver"), "Crash");
}

TEST_F(LevelRun, TimeUpStartsOnceWhenTheTimerGoesBelowZero) {
    openLevel();
    seconds(7);
    const auto handle = manager().handle();
    // Other sequences may belong to the manager already, so the ending is counted as one more than
    // this number.
    const std::size_t before = engine().sequences().runningFor(handle);
    manager().mytime = 0.0f;
    // The first frame takes the clock from 0 to about -0.017 without starting the ending, because
    // only a value below zero starts it. A later frame starts it once, and the clock staying below
    // zero must not start another.
    frames(1);  // exactly 0 still counts down
    EXPECT_LT(manager().mytime, 0.0f);
    EXPECT_EQ(engine().sequences().runningFor(handle), before);
    frames(30);
    EXPECT_EQ(engine().sequences().runningFor(handle), before + 1);
    EXPECT_EQ(manager().timeRemaning->text, " 0 Sec");
    ASSERT_TRUE(runUntilScene("Game Over", 2.5));
    EXPECT_EQ(log_.count("Run result stored: TimeUp"), 1);
}

TEST_F(LevelRun, TimeRunningOutDuringTheFinishWaitGoesWithTheScene) {
    openLevel();
    seconds(7);
    // The clock runs out about 0.5 s into the finish wait, so a time-over ending would be due at
    // about 2.5 s, after the finish has stored its result at 2 s.
    manager().mytime = 0.5f;
    manager().LevelComplete();
    // The finish stores first (its 2 s end before the time-over wait), then the scene goes; the
    // time-over ending dies with the scene.
    ASSERT_TRUE(runUntilScene("Game Over", 3.0));
    EXPECT_EQ(store().getString("GameOver"), "LevelComplete");
    // The wait is longer than the time that was left, yet the stored time must be 0 and not a
    // negative number.
    EXPECT_EQ(store().getInt("Time"), 0);
}

TEST_F(LevelRun, StoredCheckpointChoosesTheStartPose) {
    struct Case {
        int checkPoint;
        int spawn;  // -1: the vehicle stays where the scene put it
        bool countdown;
        bool objective;
        bool controls;
    };
    // Values 0 to 3 choose the spawn point of the same number, and only 0 runs the countdown.
    // Values outside that range leave the vehicle at the origin with the objective up, but neither
    // digits nor controls, and log no error.
    const Case cases[] = {
        {0, 0, true, true, false},  {1, 1, false, false, true},  {2, 2, false, false, true},
        {3, 3, false, false, true}, {4, -1, false, true, false}, {-1, -1, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("CheckPoint " + std::to_string(c.checkPoint));
        relaunch();
        openLevel(1, c.checkPoint);
        const glm::vec3 at = vehicle(1).transform().position();
        if (c.spawn >= 0) {
            EXPECT_EQ(at, spawn(c.spawn));
        } else {
            EXPECT_EQ(at, glm::vec3(0.0f));
        }
        EXPECT_TRUE(vehicle(1).activeSelf());
        EXPECT_EQ(shown("Three"), c.countdown);
        EXPECT_EQ(shown("ObjectiveDialog"), c.objective);
        EXPECT_EQ(shown("Controls"), c.controls);
        // The full limit is given whatever the checkpoint is.
        EXPECT_FLOAT_EQ(manager().totalTime, game::loadLevelData(1).timeLimit);
        EXPECT_EQ(log_.errors(), 0);
    }
}

TEST_F(LevelRun, ChosenVehicleIsTheOnlyOneActive) {
    openLevel(3);
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(vehicle(n).activeSelf(), n == 3) << "vehicle " << n;
    // Compares addresses: the manager must hold the scene's own third vehicle, not merely one like
    // it.
    EXPECT_EQ(manager().Loader.get(), &vehicle(3));
}

TEST_F(LevelRun, RestartStoresCheckpointZeroAndReloadsFromTheStartBehindTheBar) {
    openLevel(1, 2);
    seconds(1);
    const int adsBefore = interstitials();
    press("PauseButton");
    press("Restart");
    EXPECT_EQ(store().getInt("CheckPoint"), 0);
    // The pause had stopped time, so Restart must set the scale back or the reloaded level would
    // stand still.
    EXPECT_EQ(engine().time().timeScale(), 1.0f);
    EXPECT_TRUE(shown("Loading"));
    EXPECT_EQ(interstitials(), adsBefore + 1);
    frames(1);
    auto* bar = engine().scenes().active().find("LoadingBar")->getComponent<platform::Slider>();
    // One frame into the load the bar has to be partly filled, neither empty nor at its end of
    // 100.
    EXPECT_GT(bar->value(), 0.0f);
    EXPECT_LT(bar->value(), 100.0f);
    ASSERT_TRUE(runUntilScene("Level1", 1.0)) << "no reload";
    // The reloaded level starts from the start with the countdown.
    frames(1);
    EXPECT_EQ(vehicle(1).transform().position(), spawn(0));
    EXPECT_TRUE(shown("Three"));
    EXPECT_TRUE(shown("ObjectiveDialog"));
}

TEST_F(LevelRun, RespawnKeepsTheCheckpointAndTheFullTime) {
    openLevel(1, 0);
    // Ten seconds off the clock make the full time found after the reload meaningful, and they
    // also carry the run past the countdown.
    seconds(10);
    store().setInt("CheckPoint", 2);  // as a checkpoint volume would
    const auto old = FreeModeGameManager::instance;
    manager().ReSpawnButton();
    EXPECT_TRUE(shown("Controls"));
    // The scene has the same name before and after, so the old manager's Ref turning false is what
    // proves the reload.
    for (int i = 0; i < 10 && old; ++i) frames(1);
    ASSERT_FALSE(old) << "the level did not reload";
    frames(1);
    EXPECT_EQ(vehicle(1).transform().position(), spawn(2));
    EXPECT_FALSE(shown("Three"));
    EXPECT_TRUE(shown("Controls"));
    EXPECT_NEAR(manager().mytime, game::loadLevelData(1).timeLimit, 0.1f);
    EXPECT_EQ(store().getInt("CheckPoint"), 2);
}

TEST_F(LevelRun, MenuLoadsTheMainMenuEvenFromPause) {
    openLevel();
    press("PauseButton");
    const int adsBefore = interstitials();
    press("Menu");
    EXPECT_EQ(interstitials(), adsBefore + 1);
    // Leaving from the pause must not carry a stopped clock into the menu.
    EXPECT_EQ(engine().time().timeScale(), 1.0f);
    EXPECT_TRUE(runUntilScene("Mainmenu", 1.0));
}

TEST_F(LevelRun, TimerLabelShowsWholeSecondsLeft) {
    struct Case {
        float seconds;
        const char* text;
    };
    // The seconds are cut towards zero, not rounded: 45.7 shows 45 and -1.5 shows -1. Just below
    // zero the label reads 0 without a minus sign. NaN needs its own answer, since converting it
    // to an integer is undefined in C++.
    for (const Case& c : {Case{45.7f, " 45 Sec"}, Case{37.9f, " 37 Sec"}, Case{0.0f, " 0 Sec"},
                          Case{-0.02f, " 0 Sec"}, Case{-1.5f, " -1 Sec"}, Case{NAN, " 0 Sec"}}) {
        EXPECT_EQ(FreeModeGameManager::timerText(c.seconds), c.text) << c.seconds;
    }
    openLevel();
    // With a limit of 60, for example, about 58.5 s remain and 58 is shown, which is the limit
    // less 2. Half a second from either change, a frame more or less does not matter.
    seconds(1.5);
    // The level's whole limit, less the second and a half gone, shown in whole seconds.
    const int left = static_cast<int>(game::loadLevelData(1).timeLimit) - 2;
    EXPECT_EQ(manager().timeRemaning->text, " " + std::to_string(left) + " Sec");
    EXPECT_TRUE(shown("TimeBar"));
}

TEST_F(LevelRun, StoredVehicleOutOfRangeIsALoggedErrorAndTheLevelStillRuns) {
    // The stored number counts from 1 and the lists from 0, so 0 becomes index -1 and 12 becomes
    // index 11, one below the lists and one above them.
    for (int v : {0, 12}) {
        SCOPED_TRACE("Vehicle " + std::to_string(v));
        relaunch();
        openLevel(v);
        const std::string index = "index " + std::to_string(v - 1);
        EXPECT_EQ(log_.count(index + " is outside CarsList"), 1);
        EXPECT_EQ(log_.count(index + " is outside BikeTarget"), 1) << "the camera's own lookup";
        // Exactly two: one from the manager and one from the camera, with no further errors
        // following from the missing vehicle.
        EXPECT_EQ(log_.errors(), 2);
        EXPECT_TRUE(shown("Three")) << "the countdown should still run";
        seconds(2);
        EXPECT_LT(manager().mytime, game::loadLevelData(1).timeLimit - 1.0f);
        // Emptying the log lets the next case expect its own two errors.
        log_.clear();
    }
}

TEST_F(LevelRun, StoredLevelOutOfRangeDoesNotCrash) {
    openLevel();
    store().setInt("Level", 99);
    // This relaunch keeps the store, so the new engine finds level 99 in it. The scene is still
    // opened by name, so Level1 loads while the manager reads 99.
    relaunch();
    registerGameScenes();
    ASSERT_TRUE(engine().scenes().switchNow("Level1"));
    frames(1);
    EXPECT_EQ(manager().levelpref, 99);
    engine().scenes().loadSceneAsync(game::scenes::level(99));
    frames(3);
    EXPECT_TRUE(log_.contains("Scene 'Level99' is not in the build list"));
    // A request for an unlisted scene is logged and dropped; the open level stays.
    EXPECT_EQ(engine().scenes().activeName(), "Level1");
}

TEST_F(LevelRun, StartGateAnimationSwitchesOnAfterFourSeconds) {
    openLevel();
    auto* gate = engine().scenes().active().find("StartPoint")->getComponent<platform::Animation>();
    ASSERT_NE(gate, nullptr);
    // The two waits enclose the switch: still off at about 3.9 s, on at about 4.1 s.
    seconds(3.9);
    EXPECT_FALSE(gate->enabled());
    seconds(0.2);
    EXPECT_TRUE(gate->enabled());
}

}  // namespace
