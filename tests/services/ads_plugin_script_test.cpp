// The ads facade: one instance for the whole run; every request replaces its handle and
// registers the test device; every SDK event is logged with its own text and the ones that call
// for it load a new ad; shows without a loaded ad only log (or tell the player, for a video).

#include <gmock/gmock.h>

#include "services/medaition_setting.hpp"
#include "services_fixture.hpp"

namespace {

using game::AdsPluginScript;
using game::MedaitionSetting;
using platform::AdKind;
using platform::ScriptedAdsSdk;
using testing::ElementsAre;

// Drives AdsPluginScript against a scripted ads SDK: a test calls the facade, or fires an SDK
// event by hand, then compares the recorded SDK calls, the log and the dialogs with what is
// expected. Opening the WithFacade scene already starts the SDK and loads a video, so a test that
// is not about the start clears that record before it compares calls. The helpers give a common
// starting point, with one ad of each kind requested and nothing recorded, and the expected text
// of a load call.
class AdsFacade : public services_testing::ServicesTest {
  protected:
    /// Every ad requested, and the calls forgotten.
    void requestEverything() {
        facade().RequestBanner();
        facade().RequestRectangle(platform::ScreenAnchor::BottomLeft);
        facade().RequestInterstitial();
        facade().CreateAndLoadRewardedAd();
        // The facade keeps its handles; only the record of calls and the log are emptied, so what
        // a test sees afterwards comes from its own steps.
        ads->clearCalls();
        log_.clear();
    }
    // Carries the test device id, so an expectation built with it also checks that the device was
    // registered for that load.
    std::string load(const char* what) const {
        return std::string("load ") + what + " test device " + MedaitionSetting::testAdDeviceId();
    }
};

TEST_F(AdsFacade, StartsTheSdkOnceAndLoadsTheFirstVideo) {
    open("WithFacade");
    // ElementsAre compares the whole list in order: the SDK is initialised before the first ad is
    // created, and the video is loaded without the test asking for it.
    EXPECT_THAT(
        ads->calls(),
        ElementsAre("pause app on background on", "initialize " + MedaitionSetting::admobApId(),
                    "create rewarded " + MedaitionSetting::admobRewardedAdId(), load("rewarded")));
    engine().scenes().loadScene("WithFacade");
    frames(2);
    // The record was not cleared in between, so the count covers both loads of the scene.
    EXPECT_EQ(ads->count("initialize"), 1) << "the copy of a scene loaded again starts nothing";
}

TEST_F(AdsFacade, LoadingItsSceneAgainLeavesOneInstanceThatKeepsItsHandles) {
    // Other is empty, so going there shows whether the facade outlives the scene that created it.
    engine().scenes().registerScene("Other", [](platform::Scene&) {});
    open("WithFacade");
    auto first = AdsPluginScript::instance;
    facade().RequestBanner();
    const auto banner = facade().bannerView;
    // Covers leaving, coming back, loading the same scene twice running and leaving once more.
    // Both arrivals at WithFacade bring a second copy of the facade, which must give way to the
    // first.
    for (const char* next : {"Other", "WithFacade", "WithFacade", "Other"}) {
        SCOPED_TRACE(next);
        engine().scenes().loadScene(next);
        frames(2);
        EXPECT_EQ(AdsPluginScript::instance, first);
        EXPECT_TRUE(AdsPluginScript::Instance());
        // The same handle as before the switches, so the banner was neither dropped nor replaced.
        EXPECT_EQ(facade().bannerView, banner);
    }
}

TEST_F(AdsFacade, EachRequestReplacesItsAdAndRegistersTheTestDevice) {
    open("WithFacade");
    ads->clearCalls();
    // The main menu's arrival, twice: everything is made anew, even what had loaded.
    for (int visit = 0; visit < 2; ++visit) {
        facade().RequestBanner();
        facade().RequestInterstitial();
        facade().CreateAndLoadRewardedAd();
        // Only the interstitial of the first visit is marked loaded, so the second visit has to
        // replace one ad that is ready and others that are not.
        if (visit == 0) ads->loaded(AdKind::Interstitial);
    }
    facade().RequestRectangle(platform::ScreenAnchor::BottomLeft);
    facade().HideRectangleAd();
    const std::string banner = MedaitionSetting::admobBannerAdId();
    const std::string interstitial = MedaitionSetting::admobIntertetitalAdId();
    const std::string rewarded = MedaitionSetting::admobRewardedAdId();
    // The first visit has no banner or interstitial to destroy, so its calls begin with a create.
    // The rectangle uses the banner's ad id with a size of its own, 300x250, and hiding it
    // destroys it.
    EXPECT_THAT(
        ads->calls(),
        ElementsAre("create banner " + banner + " 320x50 TopRight", load("banner"),
                    "create interstitial " + interstitial, load("interstitial"),
                    "create rewarded " + rewarded, load("rewarded"),
                    // the second arrival: the old ones go first (a video is just let go)
                    "destroy banner", "create banner " + banner + " 320x50 TopRight",
                    load("banner"), "destroy interstitial", "create interstitial " + interstitial,
                    load("interstitial"), "create rewarded " + rewarded, load("rewarded"),
                    "create rectangle " + banner + " 300x250 BottomLeft", load("rectangle"),
                    "destroy rectangle"));
    EXPECT_EQ(log_.count("**************Baner Loaded*************"), 2)
        << "logged for each banner request, none for the rectangle";
}

TEST_F(AdsFacade, EverySdkEventIsLoggedAndTheRightOnesLoadAgain) {
    struct Row {
        const char* what;
        // Stored as std::function, so events with different arguments fit one table and are fired
        // the same way in the loop.
        std::function<void(ScriptedAdsSdk&)> fire;
        const char* log;
        const char* loadsAgain;  // the create call it makes, or nullptr
    };
    // Five events lead to a new ad: a banner closed, an interstitial failed to load or closed, and
    // a video failed to show or closed. A banner, rectangle or video that fails to load is only
    // logged, and so is a rectangle closed. Banner and rectangle share their log texts, so the
    // closed event is where the table tells them apart: the banner is made anew and the rectangle
    // is not.
    const Row rows[] = {
        {"banner loaded", [](auto& s) { s.loaded(AdKind::Banner); },
         "HandleAdLoaded event received", nullptr},
        {"banner failed", [](auto& s) { s.failedToLoad(AdKind::Banner, "No fill"); },
         "HandleFailedToReceiveAd event received with message: No fill", nullptr},
        {"banner opening", [](auto& s) { s.opening(AdKind::Banner); },
         "HandleAdOpened event received", nullptr},
        {"banner closed", [](auto& s) { s.closed(AdKind::Banner); },
         "HandleAdClosed event received", "create banner"},
        {"banner left", [](auto& s) { s.leftApplication(AdKind::Banner); },
         "HandleAdLeftApplication event received", nullptr},
        {"rectangle loaded", [](auto& s) { s.loaded(AdKind::Rectangle); },
         "HandleAdLoaded event received", nullptr},
        {"rectangle failed", [](auto& s) { s.failedToLoad(AdKind::Rectangle, "Timeout"); },
         "HandleFailedToReceiveAd event received with message: Timeout", nullptr},
        {"rectangle opening", [](auto& s) { s.opening(AdKind::Rectangle); },
         "HandleAdOpened event received", nullptr},
        {"rectangle closed", [](auto& s) { s.closed(AdKind::Rectangle); },
         "HandleAdClosed event received", nullptr},
        {"rectangle left", [](auto& s) { s.leftApplication(AdKind::Rectangle); },
         "HandleAdLeftApplication event received", nullptr},
        {"interstitial loaded", [](auto& s) { s.loaded(AdKind::Interstitial); },
         "HandleInterstitialLoaded event received", nullptr},
        {"interstitial failed", [](auto& s) { s.failedToLoad(AdKind::Interstitial, "No fill"); },
         "HandleInterstitialFailedToLoad event received with message: No fill",
         "create interstitial"},
        {"interstitial opening", [](auto& s) { s.opening(AdKind::Interstitial); },
         "HandleInterstitialOpened event received", nullptr},
        {"interstitial closed", [](auto& s) { s.closed(AdKind::Interstitial); },
         "HandleInterstitialClosed event received", "create interstitial"},
        {"interstitial left", [](auto& s) { s.leftApplication(AdKind::Interstitial); },
         "HandleInterstitialLeftApplication event received", nullptr},
        {"video loaded", [](auto& s) { s.loaded(AdKind::Rewarded); },
         "HandleRewardedAdLoaded event received", nullptr},
        {"video failed", [](auto& s) { s.failedToLoad(AdKind::Rewarded, "No fill"); },
         "HandleRewardedAdFailedToLoad event received with message: No fill", nullptr},
        {"video opening", [](auto& s) { s.opening(AdKind::Rewarded); },
         "HandleRewardedAdOpening event received", nullptr},
        {"video failed to show", [](auto& s) { s.failedToShow("Expired"); },
         "HandleRewardedAdFailedToShow event received with message: Expired", "create rewarded"},
        {"reward",
         [](auto& s) {
             // The amount is a floating-point number but is logged without needless decimals:
             // 100.0 appears as 100, while 2.5 in the next reward stays 2.5.
             s.earnedReward({"coins", 100.0});
         },
         "HandleRewardedAdRewarded event received for 100 coins", nullptr},
        {"reward of a part",
         [](auto& s) {
             s.earnedReward({"gems", 2.5});
         },
         "HandleRewardedAdRewarded event received for 2.5 gems", nullptr},
        {"video closed", [](auto& s) { s.closed(AdKind::Rewarded); },
         "HandleRewardedAdClosed event received", "create rewarded"},
    };
    open("WithFacade");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Every row starts from fresh ads and an empty record, so a reload caused by one row is
        // not counted in the next.
        requestEverything();
        row.fire(*ads);
        frames(1);
        EXPECT_TRUE(log_.contains("Ads", row.log));
        // Counts creations of any kind, so together with the count below it shows that the event
        // remade its own ad and no other.
        EXPECT_EQ(ads->count("create"), row.loadsAgain ? 1 : 0);
        if (row.loadsAgain) {
            EXPECT_EQ(ads->count(row.loadsAgain), 1);
        }
    }
}

TEST_F(AdsFacade, RectangleLoadedIsNotedForGoodAndABannerClosedLoadsBeforeItLogs) {
    open("WithFacade");
    requestEverything();
    ads->loaded(AdKind::Rectangle);
    frames(1);
    EXPECT_TRUE(facade().isRectangleLoaded);
    facade().HideRectangleAd();
    EXPECT_TRUE(facade().isRectangleLoaded) << "never cleared";

    // Both lines expected below must come from the closed event, so what was logged for the
    // rectangle is dropped first.
    log_.clear();
    ads->closed(AdKind::Banner);
    frames(1);
    std::vector<std::string> lines;
    for (const auto& l : log_.lines()) lines.push_back(l.text);
    // Other lines may be logged as well; the order of these two is settled by the next check.
    EXPECT_THAT(lines, testing::IsSupersetOf({"**************Baner Loaded*************",
                                              "HandleAdClosed event received"}));
    EXPECT_EQ(lines.front(), "**************Baner Loaded*************") << "the request first";
}

TEST_F(AdsFacade, ShowInterstitialBeforeOneHasLoadedOnlyLogs) {
    open("WithFacade");
    requestEverything();
    facade().ShowInterstitial();
    EXPECT_TRUE(ads->calls().empty()) << "nothing shown, nothing requested";
    EXPECT_TRUE(log_.contains("Ads", "Interstitial is not ready yet"));
    EXPECT_FALSE(facade().isinterstitailaAvailable());
    ads->loaded(AdKind::Interstitial);
    frames(1);
    EXPECT_TRUE(facade().isinterstitailaAvailable());
    facade().ShowInterstitial();
    // The record has been empty since requestEverything, as neither the first show nor the loaded
    // event made a call, so one entry is all there may be.
    EXPECT_THAT(ads->calls(), ElementsAre("show interstitial"));
    facade().DestroyInterstitial();
    EXPECT_FALSE(facade().isinterstitailaAvailable());
}

TEST_F(AdsFacade, ShowRewardedAdWithoutAVideoTellsThePlayerAndLoadsOne) {
    open("WithFacade");
    requestEverything();
    int rewards = 0;
    // Set once and kept: the reward at the end arrives through this callback although the video
    // has been replaced in between.
    facade().onRewardedAdComplete = [&] { ++rewards; };
    facade().ShowRewardedAd();
    EXPECT_THAT(dialogs->calls,
                testing::Contains(platform::ScriptedDialogPlugin::Call{
                    "toastLong", "Sorry! no Video is available Right Now Try again Later"}));
    EXPECT_THAT(
        ads->calls(),
        ElementsAre("create rewarded " + MedaitionSetting::admobRewardedAdId(), load("rewarded")));
    EXPECT_TRUE(log_.contains("Ads", "Rewarded ad is not ready yet"));
    // Frames pass so that a reward arriving late would still be counted.
    frames(2);
    EXPECT_EQ(rewards, 0);

    // The video marked loaded is the one that the failed show has just requested; the test asks
    // for no other in between.
    ads->loaded(AdKind::Rewarded);
    frames(1);
    dialogs->calls.clear();
    ads->clearCalls();
    facade().ShowRewardedAd();
    EXPECT_THAT(ads->calls(), ElementsAre("show rewarded"));
    EXPECT_TRUE(dialogs->calls.empty());
    ads->earnedReward({"coins", 100.0});
    frames(1);
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdsFacade, TheSecondNetworkIsAskedAtItsDefaultLocation) {
    open("WithFacade");
    ads->clearCalls();
    // No location is passed, so the Default in the recorded calls comes from the facade.
    facade().RequestChartboost();
    facade().ShowChartBoost();
    EXPECT_THAT(ads->calls(),
                ElementsAre("second network cache Default", "second network show Default"));
}

TEST_F(AdsFacade, WithoutADialogBindingTheMissingVideoIsOnlyLogged) {
    // The scene holds nothing but the facade, so no dialog binding exists to show the message that
    // a missing video calls for.
    openScene("FacadeAlone", [](platform::Scene& s) {
        s.createObject("AdsPlugin").addComponent<AdsPluginScript>();
    });
    frames(1);
    facade().ShowRewardedAd();
    EXPECT_TRUE(dialogs->calls.empty());
    EXPECT_TRUE(log_.contains("Ads", "no dialog binding has started"));
    EXPECT_TRUE(log_.contains("Ads", "Rewarded ad is not ready yet"));
    // The lack of a binding is logged, but not as an error.
    EXPECT_EQ(log_.errors(), 0);
}

}  // namespace
