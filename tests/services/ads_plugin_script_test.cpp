// The ads facade's entry points: one instance for the whole run, calls that return at once.

#include "services/ads_plugin_script.hpp"
#include "platform/core/game_object.hpp"
#include "platform/services/local_ads_sdk.hpp"
#include "support/test_engine.hpp"

namespace {

using game::AdsPluginScript;

class AdsFacade : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        auto build = [](platform::Scene& s) {
            s.createObject("AdsPlugin").addComponent<AdsPluginScript>();
        };
        engine().scenes().registerScene("WithFacade", build);
        engine().scenes().registerScene("Other", [](platform::Scene&) {});
    }
    platform::LocalAdsSdk& sdk() { return dynamic_cast<platform::LocalAdsSdk&>(engine().ads()); }
    int facades() {
        int n = 0;
        for (auto* scene : {&engine().scenes().active(), &engine().scenes().persistent()})
            for (auto& o : scene->objects())
                if (!o->destroyed() && o->getComponent<AdsPluginScript>()) ++n;
        return n;
    }
};

TEST_F(AdsFacade, LoadingItsSceneAgainLeavesOneInstanceThatSurvives) {
    ASSERT_TRUE(engine().scenes().switchNow("WithFacade"));
    auto first = AdsPluginScript::instance;
    ASSERT_TRUE(first);
    for (const char* next : {"Other", "WithFacade", "WithFacade", "Other"}) {
        SCOPED_TRACE(next);
        engine().scenes().loadScene(next);
        frames(2);
        EXPECT_EQ(AdsPluginScript::instance, first);
        EXPECT_TRUE(AdsPluginScript::Instance());
        EXPECT_EQ(facades(), 1);
    }
}

TEST_F(AdsFacade, ShowInterstitialBeforeOneHasLoadedShowsNothing) {
    sdk().settings.loadDelaySeconds = 1.0;
    ASSERT_TRUE(engine().scenes().switchNow("WithFacade"));
    AdsPluginScript& ads = *AdsPluginScript::instance;
    ads.RequestInterstitial();
    ads.ShowInterstitial();
    EXPECT_FALSE(sdk().fullScreenAd());
    EXPECT_FALSE(ads.isinterstitailaAvailable());
    seconds(1.1);
    EXPECT_TRUE(ads.isinterstitailaAvailable());
    EXPECT_TRUE(log_.contains("Ads", "interstitial loaded"));
    ads.ShowInterstitial();
    EXPECT_EQ(sdk().fullScreenAd(), platform::AdKind::Interstitial);
    EXPECT_FALSE(ads.isinterstitailaAvailable()) << "an interstitial shows once";
}

TEST_F(AdsFacade, RewardArrivesLaterAsAnEvent) {
    sdk().settings.loadDelaySeconds = 0.5;
    ASSERT_TRUE(engine().scenes().switchNow("WithFacade"));
    AdsPluginScript& ads = *AdsPluginScript::instance;
    int rewards = 0;
    ads.onRewardedAdComplete = [&] { ++rewards; };
    ads.ShowRewardedAd();  // nothing loaded: the player is told, a new one starts loading
    EXPECT_TRUE(log_.contains("no rewarded video available"));
    seconds(0.6);
    ads.ShowRewardedAd();
    EXPECT_EQ(sdk().fullScreenAd(), platform::AdKind::Rewarded);
    sdk().closeShownAd(true);
    EXPECT_EQ(rewards, 0) << "events wait for the next frame";
    frames(1);
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdsFacade, BannerAndRectangleFollowTheirCalls) {
    sdk().settings.loadDelaySeconds = 0.2;
    ASSERT_TRUE(engine().scenes().switchNow("WithFacade"));
    AdsPluginScript& ads = *AdsPluginScript::instance;
    ads.RequestBanner();
    ads.ShowBanner();
    ads.RequestRectangle(platform::ScreenAnchor::BottomLeft);
    ads.ShowRectangleAd();
    seconds(0.3);
    EXPECT_TRUE(sdk().bannerVisible());
    EXPECT_TRUE(sdk().rectangleVisible());
    EXPECT_EQ(sdk().rectangleAnchor(), platform::ScreenAnchor::BottomLeft);
    ads.HideBanner();
    ads.HideRectangleAd();
    EXPECT_FALSE(sdk().bannerVisible());
    ads.ShowBanner();
    EXPECT_TRUE(sdk().bannerVisible()) << "a hidden banner stays loaded";
    ads.ShowRectangleAd();
    EXPECT_FALSE(sdk().rectangleVisible()) << "a removed rectangle needs a new request";
}

TEST_F(AdsFacade, FillRateZeroFailsEveryRequest) {
    sdk().settings.loadDelaySeconds = 0.1;
    sdk().settings.fillRate = 0.0;
    ASSERT_TRUE(engine().scenes().switchNow("WithFacade"));
    AdsPluginScript::instance->RequestInterstitial();
    seconds(0.2);
    EXPECT_FALSE(AdsPluginScript::instance->isinterstitailaAvailable());
    EXPECT_TRUE(log_.contains("Ads", "interstitial failed to load: No fill"));
}

}  // namespace
