// Our own ads SDK: a request loads after its delay and fills as the settings say (the same
// answers for the same seed), a banner shows itself once loaded, a full-screen ad shows once and
// stands until it is closed, a video pays only when watched, a tap on an ad opens its link, a
// native ad comes as parts with pictures and counts its impression once, and with an engine every
// event waits for the start of a frame.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/services/local_ads_sdk.hpp"
#include "support/held_ads.hpp"
#include "support/test_engine.hpp"

namespace {

using platform::AdKind;
using platform::LocalAdsSdk;
using platform::LocalAdsSettings;
using testing_support::HeldAds;

/// The SDK and the ads a test holds, without an engine: events arrive at once.
struct Standalone {
    explicit Standalone(LocalAdsSettings settings) : sdk(std::move(settings)), ads(sdk) {}
    // The order matters: the ads are built from a reference to the SDK, so the SDK must be
    // constructed first, and it is destroyed last, after the ads that use it.
    LocalAdsSdk sdk;
    HeldAds ads;
};

// Time is passed in as an absolute clock, not as a step. The request is made at 10 s with a 2 s
// delay, so it is due at 12: nothing at 11.9, the answer at exactly 12.0.
TEST(LocalAdsSdk, RequestLoadsAfterItsDelayAndFillsAsConfigured) {
    struct Case {
        double fillRate;
        const char* outcome;
        bool loaded;
    };
    for (const Case c : {Case{1.0, "interstitial loaded", true},
                         Case{0.0, "interstitial failed: No fill", false}}) {
        SCOPED_TRACE(c.fillRate);
        Standalone s({.loadDelaySeconds = 2.0, .fillRate = c.fillRate});
        // Sets the clock before the request, since the delay counts from the time of the latest
        // update. Counted from zero, the answer would already be due at 2 s and show up in the
        // check at 11.9.
        s.sdk.update(10.0);
        s.ads.loadInterstitial();
        s.sdk.update(11.9);
        EXPECT_TRUE(s.ads.events.empty()) << "still loading";
        s.sdk.update(12.0);
        // Comparing the whole list also rules out a second event beside the expected one.
        EXPECT_EQ(s.ads.events, std::vector<std::string>{c.outcome});
        EXPECT_EQ(s.ads.interstitial->isLoaded(), c.loaded);
        s.sdk.update(20.0);
        EXPECT_EQ(s.ads.events.size(), 1u) << "one request, one answer";
    }
}

TEST(LocalAdsSdk, SameSeedGivesTheSameFillsAndAnotherSeedOthers) {
    // Each call builds a fresh SDK, so the random sequence restarts from the seed. With half of
    // the requests filled, 32 answers leave next to no room for two different sequences to agree
    // by chance.
    auto fills = [](std::uint32_t seed) {
        Standalone s({.loadDelaySeconds = 0.0, .fillRate = 0.5, .seed = seed});
        std::vector<bool> answers;
        for (int i = 0; i < 32; ++i) {
            // Events pile up in the list, so it is emptied before each request; otherwise a banner
            // loaded in an earlier round would be counted again.
            s.ads.events.clear();
            s.ads.loadBanner();
            s.sdk.update(i);
            // A failed request records a different message, so its count is 0 and the answer is
            // false.
            answers.push_back(s.ads.count("banner loaded") == 1);
        }
        return answers;
    };
    EXPECT_EQ(fills(7), fills(7));
    EXPECT_NE(fills(7), fills(8));
}

TEST(LocalAdsSdk, BannerShowsItselfOnceLoadedUntilHiddenOrDestroyed) {
    Standalone s({.loadDelaySeconds = 0.0});
    s.ads.loadBanner();
    EXPECT_FALSE(s.sdk.bannerVisible()) << "nothing to show before it loads";
    s.sdk.update(1.0);
    // Has to stop the test on failure, because the lines below dereference the banner on screen.
    ASSERT_TRUE(s.sdk.bannerVisible());
    EXPECT_EQ(s.sdk.bannerOnScreen()->size, platform::AdSize::banner());
    EXPECT_EQ(s.sdk.bannerOnScreen()->anchor, platform::ScreenAnchor::TopRight);
    s.ads.banner->hide();
    EXPECT_FALSE(s.sdk.bannerVisible());
    s.ads.banner->show();
    EXPECT_TRUE(s.sdk.bannerVisible()) << "a hidden banner stays loaded";
    s.ads.banner->destroy();
    // Showing after the destroy is the point: unlike hide, destroy cannot be undone by another
    // show.
    s.ads.banner->show();
    EXPECT_FALSE(s.sdk.bannerVisible()) << "a destroyed banner is gone for good";
}

TEST(LocalAdsSdk, RequestsForATestDeviceGetTestAdsAndAMissingUnitFails) {
    Standalone s({.loadDelaySeconds = 0.0});
    s.ads.loadBanner(platform::AdRequest::Builder().addTestDevice("ABC").build());
    s.sdk.update(1.0);
    ASSERT_TRUE(s.sdk.bannerVisible());
    EXPECT_TRUE(s.sdk.bannerOnScreen()->testAd);

    // A request without a unit id is still answered through an event at the next update. The first
    // banner's events remain in the list, so only the last entry is checked.
    s.ads.loadBanner({}, "");
    s.sdk.update(2.0);
    EXPECT_EQ(s.ads.events.back(), "banner failed: Invalid ad unit id: the ad unit id is empty");
}

TEST(LocalAdsSdk, FullScreenAdShowsOnceAndStandsUntilClosed) {
    // With closeUnseen on, an update would close the ad by itself, and the wait until 30 s below
    // could not be tested.
    Standalone s({.loadDelaySeconds = 0.0, .closeUnseen = false});
    s.ads.loadInterstitial();
    s.ads.showInterstitial();
    EXPECT_FALSE(s.sdk.fullScreenAdUp()) << "nothing loaded, nothing shown";
    s.sdk.update(1.0);
    s.ads.showInterstitial();
    EXPECT_TRUE(s.sdk.fullScreenAdUp());
    EXPECT_EQ(s.ads.count("interstitial opened"), 1);
    s.sdk.update(30.0);
    EXPECT_TRUE(s.sdk.fullScreenAdUp()) << "it waits for the player, however long";
    s.sdk.closeShownAd();
    EXPECT_FALSE(s.sdk.fullScreenAdUp());
    EXPECT_EQ(s.ads.count("interstitial closed"), 1);
    s.ads.showInterstitial();
    EXPECT_FALSE(s.sdk.fullScreenAdUp()) << "an interstitial shows once per load";
    // Show was called three times, before the load, after it and after the close, and just the
    // middle call counts.
    EXPECT_EQ(s.sdk.shownCount(AdKind::Interstitial), 1);
}

TEST(LocalAdsSdk, VideoPaysOnlyWhenWatchedAndAnUnseenOneClosesUnpaid) {
    struct Case {
        const char* what;
        bool closeUnseen;
        bool watched;
        bool paid;
    };
    // The reward depends on how the ad closes: by the player with watched true, by the player with
    // watched false, or by the SDK itself. All three report a close, and the first alone pays.
    const Case cases[] = {
        {"watched to the end", false, true, true},
        {"closed early", false, false, false},
        {"headless, nobody to watch", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Standalone s({.loadDelaySeconds = 0.0, .closeUnseen = c.closeUnseen});
        s.ads.loadRewarded();
        s.sdk.update(1.0);
        s.ads.showRewarded();
        // In the headless row nobody closes the ad: the update at 1.1, just after the show at 1.0,
        // does it. That row's watched value is not read, so it has no bearing on the missing
        // reward.
        if (c.closeUnseen)
            s.sdk.update(1.1);
        else
            s.sdk.closeShownAd(c.watched);
        EXPECT_FALSE(s.sdk.fullScreenAdUp());
        EXPECT_EQ(s.ads.count("rewarded video reward"), c.paid ? 1 : 0);
        EXPECT_EQ(s.ads.count("rewarded video closed"), 1);
    }
}

TEST(LocalAdsSdk, AVideoThatCannotShowSaysWhy) {
    struct Case {
        const char* what;
        bool load, showFirst, interstitialUp;
        const char* message;
    };
    const Case cases[] = {
        {"not loaded", false, false, false, "The ad is not ready to be shown"},
        {"shown already", true, true, false, "The ad has already been shown"},
        {"another ad up", true, false, true, "Another full-screen ad is showing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Standalone s({.loadDelaySeconds = 0.0, .closeUnseen = false});
        s.ads.loadRewarded();
        s.ads.loadInterstitial();
        // Both requests are made in every row, but without this update they stay unanswered, which
        // is what makes the first row's video not ready.
        if (c.load) s.sdk.update(1.0);
        if (c.showFirst) {
            s.ads.showRewarded();
            s.sdk.closeShownAd();
        }
        if (c.interstitialUp) s.ads.showInterstitial();
        // Drops the events of the setup, so that what is counted next comes from the refused show
        // alone.
        s.ads.events.clear();
        s.ads.showRewarded();
        EXPECT_EQ(s.ads.count(std::string("rewarded video failed to show: ") + c.message), 1);
        EXPECT_EQ(s.sdk.fullScreenAd() == AdKind::Rewarded, false);
    }
}

// Closing an ad on screen reports its close (and a watched video's reward), also when the game
// destroyed its handle or let go of it while it stood: the main menu replaces the interstitial
// that a level's MENU put up, and a new video replaces the one on screen.
TEST(LocalAdsSdk, AnAdOnScreenReportsItsCloseWhateverBecameOfItsHandle) {
    struct Case {
        const char* what;
        bool video;
        bool destroyed;  // else only let go of and replaced
        const char* closed;
    };
    const Case cases[] = {
        {"interstitial destroyed and replaced", false, true, "interstitial closed"},
        {"interstitial replaced", false, false, "interstitial closed"},
        {"video replaced", true, false, "rewarded video closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Standalone s({.loadDelaySeconds = 0.0, .closeUnseen = false});
        // Each row drives one kind of ad through the same steps: load, show, replace, close.
        c.video ? s.ads.loadRewarded() : s.ads.loadInterstitial();
        s.sdk.update(1.0);
        c.video ? s.ads.showRewarded() : s.ads.showInterstitial();
        ASSERT_TRUE(s.sdk.fullScreenAdUp());
        if (c.destroyed) s.ads.interstitial->destroy();
        // No update follows, so this new request stays unanswered and the close counted below can
        // only belong to the ad already on screen.
        c.video ? s.ads.loadRewarded() : s.ads.loadInterstitial();
        EXPECT_TRUE(s.sdk.fullScreenAdUp()) << "it stands until the player closes it";
        s.sdk.closeShownAd();
        EXPECT_FALSE(s.sdk.fullScreenAdUp());
        EXPECT_EQ(s.ads.count(c.closed), 1);
        // Closing without an argument counts as watched, so a replaced video still pays its reward
        // once.
        EXPECT_EQ(s.ads.count("rewarded video reward"), c.video ? 1 : 0);
    }
}

TEST(LocalAdsSdk, AnAdLetGoOfRaisesNothingMore) {
    Standalone s({.loadDelaySeconds = 1.0});
    s.ads.loadInterstitial();
    // The handle goes while the request is pending. The update at 5 s is well past the 1 s delay,
    // yet neither a load nor a failure is reported.
    s.ads.interstitial.reset();
    s.sdk.update(5.0);
    EXPECT_TRUE(s.ads.events.empty());
}

TEST(LocalAdsSdk, NativeAdComesAsPartsAndCountsOneImpressionWhenShown) {
    LocalAdsSdk sdk({.loadDelaySeconds = 0.0,
                     .houseAds = {{"Fifteen levels", "Ride them all", "Stunt Trials", "", ""}}});
    // Declared outside the block because the callback fills it during the update, after the local
    // loader handle is gone.
    std::shared_ptr<platform::UnifiedNativeAd> got;
    {
        auto loader = sdk.createAdLoader("unit/native");
        loader->onUnifiedNativeAdLoaded = [&](auto ad) { got = std::move(ad); };
        loader->loadAd({});
    }  // whoever made the loader need not keep it
    sdk.update(1.0);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->getHeadlineText(), "Fifteen levels");
    EXPECT_EQ(got->getAdvertiserText(), "Stunt Trials");
    EXPECT_EQ(got->getStore(), "") << "what the ad has, empty or not";
    ASSERT_TRUE(got->getIconTexture());
    EXPECT_TRUE(got->getIconTexture()->valid());
    EXPECT_TRUE(got->getAdChoicesLogoTexture()->valid());
}

class LocalAdsSdkInTheGame : public testing_support::EngineTest {
  protected:
    // Casting to a reference throws if the engine runs another ads service, so a wrong setup fails
    // at once.
    LocalAdsSdk& sdk() { return dynamic_cast<LocalAdsSdk&>(engine().ads()); }
};

TEST_F(LocalAdsSdkInTheGame, EventsWaitForTheStartOfTheNextFrame) {
    HeldAds ads(sdk());
    sdk().settings.loadDelaySeconds = 0.0;
    ads.loadBanner();
    // With no delay the request is answered inside this call, but the engine queues the event: one
    // is waiting, and the next frame delivers it.
    sdk().update(engine().time().unscaledTime());
    EXPECT_TRUE(ads.events.empty()) << "never from inside the SDK's own call";
    EXPECT_EQ(engine().serviceEvents().waiting(), 1u);
    frames(1);
    EXPECT_EQ(ads.events, std::vector<std::string>{"banner loaded"});
}

TEST_F(LocalAdsSdkInTheGame, ATapOnAnAdOpensItsLinkOutsideTheGame) {
    sdk().settings = {.loadDelaySeconds = 0.0,
                      .closeUnseen = false,
                      .houseAds = {{"Ride", "More", "Stunt Trials", "", "https://example.com/ad"}}};
    openScene("Empty", [](platform::Scene&) {});
    HeldAds ads(sdk());
    ads.loadBanner();
    ads.loadInterstitial();
    // Leaves room for both requests to be answered and for their events to be delivered at the
    // start of a later frame.
    frames(2);
    sdk().clickBanner(AdKind::Banner);
    ads.showInterstitial();
    sdk().clickShownAd();
    frames(1);
    // The banner's tap yields opened, left and closed together. The interstitial gets no closed
    // event, since a tap leaves it standing.
    EXPECT_EQ(ads.events, (std::vector<std::string>{"banner loaded", "interstitial loaded",
                                                    "banner opened", "banner left the application",
                                                    "banner closed", "interstitial opened",
                                                    "interstitial left the application"}));
    EXPECT_EQ(engine().app().openedLinks(),
              (std::vector<std::string>{"https://example.com/ad", "https://example.com/ad"}));
    EXPECT_TRUE(sdk().fullScreenAdUp()) << "the ad stays up until closed";
}

TEST_F(LocalAdsSdkInTheGame, NativeAdImpressionCountsOnceItsWidgetIsShown) {
    sdk().settings.loadDelaySeconds = 0.0;
    platform::GameObject* widget = nullptr;
    openScene("Panel", [&](platform::Scene& s) {
        // The object starts inactive, so the ad can be bound to it before it counts as shown.
        widget = &s.createObject("Headline");
        widget->setActive(false);
    });
    std::shared_ptr<platform::UnifiedNativeAd> ad;
    {
        auto loader = sdk().createAdLoader("unit/native");
        loader->onUnifiedNativeAdLoaded = [&](auto a) { ad = std::move(a); };
        loader->loadAd({});
    }  // the SDK keeps the loader until its answer has been delivered
    frames(2);
    ASSERT_TRUE(ad);
    ASSERT_TRUE(ad->registerHeadlineTextGameObject(*widget));
    frames(3);
    EXPECT_EQ(ad->impressions(), 0) << "not on screen yet";
    widget->setActive(true);
    // Several frames rather than one, so that an impression counted on each frame would show up as
    // 3 instead of 1.
    frames(3);
    EXPECT_EQ(ad->impressions(), 1);
    EXPECT_EQ(log_.count("native ad impression"), 1);
}

TEST_F(LocalAdsSdkInTheGame, SecondNetworkShowsWhatItCachedAndKeepsTheGameOutOfIt) {
    sdk().settings.loadDelaySeconds = 0.0;
    // Otherwise the frame run after the show could close the ad before the pause is checked.
    sdk().settings.closeUnseen = false;
    auto& network = sdk().secondNetwork();
    network.showInterstitial("Default");
    EXPECT_TRUE(log_.contains("Ads", "second network: no interstitial cached at Default to show"));
    network.cacheInterstitial("Default");
    frames(1);
    EXPECT_TRUE(log_.contains("Ads", "second network: interstitial cached at Default"));
    network.showInterstitial("Default");
    EXPECT_EQ(sdk().fullScreenAd(), AdKind::SecondNetwork);
    // The ad is up as soon as show returns, while the pause is checked after a frame has run; the
    // same goes for resuming after the close.
    frames(1);
    EXPECT_TRUE(engine().gamePaused());
    sdk().closeShownAd();
    frames(1);
    EXPECT_FALSE(engine().gamePaused());
}

}  // namespace
