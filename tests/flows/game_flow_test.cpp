// Whole-game runs on a fresh store, headless, with the real scenes and the real bike: the
// autopilot rides where a good player would, held keys crash the bike where a bad one would,
// and buttons are pressed by their object names.

#include <gmock/gmock.h>

#include "app/input_script.hpp"
#include "app/timed_input.hpp"
#include "platform/backend/device_input.hpp"
#include "platform/input/input.hpp"
#include "platform/store/progress_store.hpp"
#include "riding/autopilot.hpp"
#include "services/ads_plugin_script.hpp"
#include "support/test_engine.hpp"

namespace {

class GameFlow : public testing_support::EngineTest {
  protected:
    GameFlow() { registerGameScenes(); }

    /// Runs frames until `scene` has run a frame (false after `limit` seconds); the autopilot
    /// rides each level on the way when `autopilot` is set.
    bool runUntil(const std::string& scene, double limit, bool autopilot = false) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            engine().frame();
            if (autopilot) game::Autopilot::attachToOpenScene();
            if (engine().scenes().activeName() == scene &&
                engine().scenes().active().framesRun() >= 1)
                return true;
        }
        return false;
    }
    bool shown(const char* name) { return engine().find(name) != nullptr; }
    int interstitials() { return game::AdsPluginScript::instance->interstitialRequests(); }
    void holdKeys(bool held) {
        for (const char* k : {"up", "left"}) engine().input().setKey(k, held);
    }
};

TEST_F(GameFlow, FirstLevelThroughResultsNextACrashRestartAndMenu) {
    // As the level selection leaves the store when a new player picks level 1.
    store().setInt("Level", 1);
    store().setInt("Vehicle", 1);
    store().setInt("UnlockedLevel", 15);
    ASSERT_TRUE(engine().scenes().switchNow("Level1"));

    ASSERT_TRUE(runUntil("Game Over", 90, true));
    EXPECT_TRUE(shown("LevelCompletePanel"));
    EXPECT_EQ(store().getInt("TotalEarning"), 150);
    EXPECT_EQ(store().getInt("CheckPoint"), 2) << "both checkpoints were passed on the way";
    const int ads = interstitials();

    press("NextButton");
    ASSERT_TRUE(runUntil("Level2", 2));
    EXPECT_EQ(store().getInt("Level"), 2);
    EXPECT_EQ(store().getInt("CheckPoint"), 0);
    EXPECT_TRUE(shown("Three")) << "a new level counts down";

    // Full throttle leaning back all the way loops the bike over.
    seconds(1);
    holdKeys(true);
    ASSERT_TRUE(runUntil("Game Over", 60));
    holdKeys(false);
    EXPECT_EQ(store().getString("GameOver"), "Crash");
    EXPECT_TRUE(shown("CrashPanel"));
    EXPECT_EQ(store().getInt("TotalEarning"), 150) << "a crash pays nothing";

    press("RestartButton");
    ASSERT_TRUE(runUntil("Level2", 2));
    EXPECT_EQ(store().getInt("CheckPoint"), 0);
    EXPECT_TRUE(shown("Three"));
    ASSERT_TRUE(runUntil("Game Over", 90, true));
    EXPECT_EQ(store().getString("GameOver"), "LevelComplete");
    EXPECT_EQ(store().getInt("TotalEarning"), 300);
    EXPECT_EQ(store().getInt("UnlockedLevel"), 15);

    press("MenuButton");
    ASSERT_TRUE(runUntil("Mainmenu", 2));
    EXPECT_EQ(store().getInt("CheckPoint"), 0);
    EXPECT_EQ(store().getInt("Level"), 2);
    EXPECT_EQ(interstitials(), ads + 3) << "next, restart and menu each ask once";
    EXPECT_EQ(log_.errors(), 0);
}

TEST_F(GameFlow, CrashAfterTheCheckpointsThenBackToTheLastOneFromTheResults) {
    store().setInt("Level", 3);
    store().setInt("Vehicle", 1);
    ASSERT_TRUE(engine().scenes().switchNow("Level3"));
    holdKeys(true);
    ASSERT_TRUE(runUntil("Game Over", 60));
    holdKeys(false);
    ASSERT_EQ(store().getString("GameOver"), "Crash");
    ASSERT_EQ(store().getInt("CheckPoint"), 2);

    press("RespawnButton");
    ASSERT_TRUE(runUntil("Level3", 2));
    EXPECT_EQ(store().getInt("CheckPoint"), 2);
    EXPECT_FALSE(shown("Three")) << "a respawn does not count down";
    EXPECT_TRUE(shown("Controls"));
    ASSERT_TRUE(runUntil("Game Over", 90, true));
    EXPECT_EQ(store().getString("GameOver"), "LevelComplete");
    EXPECT_EQ(store().getInt("TotalEarning"), 150);
    EXPECT_TRUE(shown("RateDialog")) << "level 3 asks for a rating";
}

TEST_F(GameFlow, NewPlayerFromTheSplashThroughGarageAndLevelSelection) {
    ASSERT_TRUE(engine().scenes().hasScene("Mainmenu")) << "the game has no menu scene";
    // The input file the command line test and the README play.
    game::InputScript script =
        game::InputScript::load(std::string(STUNT_TESTS_DIR) + "/app/first_level.input");
    platform::backend::DeviceInput devices(engine());
    ASSERT_TRUE(engine().scenes().switchNow("Splash"));
    const game::TimedInput input(engine(), devices, nullptr, &script, nullptr);
    for (int i = 0; i < 60 * 120 && engine().scenes().activeName() != "Game Over"; ++i) {
        engine().frame();
        game::Autopilot::attachToOpenScene();
    }
    ASSERT_EQ(engine().scenes().activeName(), "Game Over");
    frames(1);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(store().getInt("Vehicle"), 1);
    EXPECT_EQ(store().getString("GameOver"), "LevelComplete");
    EXPECT_EQ(store().getInt("TotalEarning"), 150);
    EXPECT_EQ(store().getInt("UnlockedLevel"), 15);
    EXPECT_TRUE(shown("LevelCompletePanel"));
    EXPECT_EQ(log_.count("no button"), 0) << "every press found its button";
}

}  // namespace
