// An interstitial after NEXT covers the start of the next level: the level waits behind it (its
// timer, its countdown, the bike) and goes on where it stood when the player closes the ad.

#include "levels/free_mode_game_manager.hpp"
#include "platform/input/input.hpp"
#include "platform/services/local_ads_sdk.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/run_result.hpp"
#include "riding/motorcycle_controller.hpp"
#include "services/ads_plugin_script.hpp"
#include "support/test_engine.hpp"

namespace {

class AdOverTheNextLevel : public testing_support::EngineTest {
  protected:
    AdOverTheNextLevel() { registerGameScenes(); }
    platform::LocalAdsSdk& sdk() { return dynamic_cast<platform::LocalAdsSdk&>(engine().ads()); }
    bool runUntilSceneRuns(const std::string& scene, double limit) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            frames(1);
            if (engine().scenes().activeName() == scene &&
                engine().scenes().active().framesRun() >= 1)
                return true;
        }
        return false;
    }
    bool shown(const char* name) { return engine().find(name) != nullptr; }
};

TEST_F(AdOverTheNextLevel, LevelTwoWaitsBehindTheInterstitialAndResumesWhenItCloses) {
    sdk().settings.closeUnseen = false;  // the player closes it, after a minute
    store().setInt("Vehicle", 1);
    store().setInt("Level", 1);
    game::storeRunResult(150, 20, "LevelComplete");
    ASSERT_TRUE(engine().scenes().switchNow("Game Over"));
    game::AdsPluginScript::instance->RequestInterstitial();
    seconds(1.5);
    ASSERT_TRUE(sdk().interstitialLoaded());

    press("NextButton");
    ASSERT_EQ(sdk().fullScreenAd(), platform::AdKind::Interstitial);
    ASSERT_TRUE(runUntilSceneRuns("Level2", 2.0)) << "the level loads behind the ad";
    auto manager = game::FreeModeGameManager::instance;
    const float timeLeft = manager->mytime;
    const glm::vec3 bikeAt = game::Motorcycle_Controller::instance->transform().position();
    engine().input().setKey("up", true);  // a key held down under the ad
    seconds(60.0);
    ASSERT_EQ(engine().scenes().activeName(), "Level2") << "no TIME UP behind the ad";
    EXPECT_FLOAT_EQ(manager->mytime, timeLeft) << "the level's timer stands";
    EXPECT_TRUE(shown("Three")) << "the countdown waits";
    EXPECT_EQ(game::Motorcycle_Controller::instance->transform().position(), bikeAt);
    engine().input().setKey("up", false);

    sdk().closeShownAd();
    seconds(2.5);
    ASSERT_TRUE(manager);
    EXPECT_LT(manager->mytime, timeLeft) << "the timer runs again";
    EXPECT_GT(manager->mytime, timeLeft - 3.0f);
    EXPECT_TRUE(shown("Two")) << "the countdown goes on where it stood";
}

// MENU on a level's pause menu puts an interstitial up, and the main menu loads behind it and
// asks for a new one, replacing the ad on screen: the player still closes it, its close is
// reported and the game goes on.
TEST_F(AdOverTheNextLevel, AnInterstitialReplacedWhileItStandsStillReportsItsClose) {
    sdk().settings.closeUnseen = false;
    store().setInt("Vehicle", 1);
    store().setInt("Level", 1);
    ASSERT_TRUE(engine().scenes().switchNow("Level1"));
    game::AdsPluginScript::instance->RequestInterstitial();
    seconds(4.5);
    ASSERT_TRUE(sdk().interstitialLoaded());
    press("PauseButton");
    log_.clear();
    press("Menu");
    ASSERT_EQ(sdk().fullScreenAd(), platform::AdKind::Interstitial);
    ASSERT_TRUE(runUntilSceneRuns("Mainmenu", 5.0)) << "the menu loads behind the ad";
    frames(2);
    EXPECT_TRUE(sdk().fullScreenAd()) << "the ad stands until the player closes it";
    EXPECT_EQ(log_.count("HandleInterstitialClosed event received"), 0);
    sdk().closeShownAd();
    frames(2);
    EXPECT_EQ(log_.count("HandleInterstitialClosed event received"), 1);
    EXPECT_FALSE(engine().gamePaused()) << "the game goes on";
}

}  // namespace
