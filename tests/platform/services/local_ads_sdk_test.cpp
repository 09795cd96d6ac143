// Our own ads SDK: a request loads after its delay and fills as the settings say (the same
// answers for the same seed), a full-screen ad shows once and stands until it is closed, a
// video pays only when watched, and with an engine its events wait for the start of a frame.

#include <gtest/gtest.h>

#include <vector>

#include "platform/services/local_ads_sdk.hpp"
#include "support/test_engine.hpp"

namespace {

using platform::AdEvent;
using platform::AdKind;
using platform::LocalAdsSdk;
using platform::LocalAdsSettings;

/// The SDK with its listener writing every event down.
struct Recorded {
    explicit Recorded(LocalAdsSettings settings) : sdk(settings) {
        sdk.setListener([this](const AdEvent& e) { events.push_back(e); });
    }
    LocalAdsSdk sdk;
    std::vector<AdEvent> events;
    bool saw(AdKind kind, AdEvent::Type type) const {
        for (const AdEvent& e : events)
            if (e.kind == kind && e.type == type) return true;
        return false;
    }
};

TEST(LocalAdsSdk, RequestLoadsAfterItsDelayAndFillsAsConfigured) {
    struct Case {
        double fillRate;
        AdEvent::Type outcome;
    };
    for (const Case c :
         {Case{1.0, AdEvent::Type::Loaded}, Case{0.0, AdEvent::Type::FailedToLoad}}) {
        SCOPED_TRACE(c.fillRate);
        Recorded ads({.loadDelaySeconds = 2.0, .fillRate = c.fillRate});
        ads.sdk.update(10.0);
        ads.sdk.loadInterstitial();
        ads.sdk.update(11.9);
        EXPECT_TRUE(ads.events.empty()) << "still loading";
        ads.sdk.update(12.0);
        ASSERT_EQ(ads.events.size(), 1u);
        EXPECT_EQ(ads.events[0].kind, AdKind::Interstitial);
        EXPECT_EQ(ads.events[0].type, c.outcome);
        EXPECT_EQ(ads.sdk.interstitialLoaded(), c.outcome == AdEvent::Type::Loaded);
        ads.sdk.update(20.0);
        EXPECT_EQ(ads.events.size(), 1u) << "one request, one answer";
    }
}

TEST(LocalAdsSdk, SameSeedGivesTheSameFillsAndAnotherSeedOthers) {
    auto fills = [](std::uint32_t seed) {
        Recorded ads({.loadDelaySeconds = 0.0, .fillRate = 0.5, .seed = seed});
        std::vector<bool> answers;
        for (int i = 0; i < 32; ++i) {
            ads.events.clear();
            ads.sdk.loadBanner();
            ads.sdk.update(i);
            answers.push_back(ads.saw(AdKind::Banner, AdEvent::Type::Loaded));
        }
        return answers;
    };
    EXPECT_EQ(fills(7), fills(7));
    EXPECT_NE(fills(7), fills(8));
}

TEST(LocalAdsSdk, FullScreenAdShowsOnceAndStandsUntilClosed) {
    Recorded ads({.loadDelaySeconds = 0.0, .closeUnseen = false});
    ads.sdk.showInterstitial();
    EXPECT_FALSE(ads.sdk.fullScreenAdUp()) << "nothing loaded, nothing shown";
    ads.sdk.loadInterstitial();
    ads.sdk.update(1.0);
    ads.sdk.showInterstitial();
    EXPECT_TRUE(ads.sdk.fullScreenAdUp());
    EXPECT_TRUE(ads.saw(AdKind::Interstitial, AdEvent::Type::Opened));
    ads.sdk.update(30.0);
    EXPECT_TRUE(ads.sdk.fullScreenAdUp()) << "it waits for the player, however long";
    ads.sdk.closeShownAd();
    EXPECT_FALSE(ads.sdk.fullScreenAdUp());
    EXPECT_TRUE(ads.saw(AdKind::Interstitial, AdEvent::Type::Closed));
    ads.sdk.showInterstitial();
    EXPECT_FALSE(ads.sdk.fullScreenAdUp()) << "an interstitial shows once per load";
    EXPECT_EQ(ads.sdk.shownCount(AdKind::Interstitial), 1);
}

TEST(LocalAdsSdk, VideoPaysOnlyWhenWatchedAndAnUnseenOneClosesUnpaid) {
    struct Case {
        const char* what;
        bool closeUnseen;
        bool watched;
        bool paid;
    };
    const Case cases[] = {
        {"watched to the end", false, true, true},
        {"closed early", false, false, false},
        {"headless, nobody to watch", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorded ads({.loadDelaySeconds = 0.0, .closeUnseen = c.closeUnseen});
        ads.sdk.loadRewarded();
        ads.sdk.update(1.0);
        ads.sdk.showRewarded();
        if (c.closeUnseen)
            ads.sdk.update(1.1);
        else
            ads.sdk.closeShownAd(c.watched);
        EXPECT_FALSE(ads.sdk.fullScreenAdUp());
        EXPECT_EQ(ads.saw(AdKind::Rewarded, AdEvent::Type::Rewarded), c.paid);
        EXPECT_TRUE(ads.saw(AdKind::Rewarded, AdEvent::Type::Closed));
    }
}

class LocalAdsSdkInTheGame : public testing_support::EngineTest {};

TEST_F(LocalAdsSdkInTheGame, EventsWaitForTheStartOfTheNextFrame) {
    Recorded ads({.loadDelaySeconds = 0.0});
    ads.sdk.loadBanner();
    ads.sdk.update(engine().time().unscaledTime());
    EXPECT_TRUE(ads.events.empty()) << "never from inside the SDK's own call";
    EXPECT_EQ(engine().serviceEvents().waiting(), 1u);
    frames(1);
    ASSERT_EQ(ads.events.size(), 1u);
    EXPECT_EQ(ads.events[0].type, AdEvent::Type::Loaded);
}

}  // namespace
