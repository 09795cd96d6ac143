#pragma once
// Ads of the engine's ads SDK held the way the ads facade holds them, for the engine's own tests,
// which have no facade: one of each kind, loaded and shown on request, every event written down
// as "<kind> <event>" ("interstitial loaded", "rewarded video reward", "banner failed: No fill",
// ...) when it is delivered.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/ads_sdk.hpp"

namespace testing_support {

class HeldAds {
  public:
    explicit HeldAds(platform::AdsSdk& sdk) : sdk_(sdk) {}

    void loadBanner(platform::AdRequest request = {}, std::string unit = "test/banner") {
        banner = sdk_.createBannerView(unit, platform::AdSize::banner(),
                                       platform::ScreenAnchor::TopRight);
        banner->onAdLoaded = note("banner loaded");
        banner->onAdFailedToLoad = failed("banner");
        banner->onAdOpening = note("banner opened");
        banner->onAdLeavingApplication = note("banner left the application");
        banner->onAdClosed = note("banner closed");
        banner->loadAd(request);
    }
    void loadInterstitial() {
        interstitial = sdk_.createInterstitialAd("test/interstitial");
        interstitial->onAdLoaded = note("interstitial loaded");
        interstitial->onAdFailedToLoad = failed("interstitial");
        interstitial->onAdOpening = note("interstitial opened");
        interstitial->onAdLeavingApplication = note("interstitial left the application");
        interstitial->onAdClosed = note("interstitial closed");
        interstitial->loadAd({});
    }
    void loadRewarded() {
        rewarded = sdk_.createRewardedAd("test/rewarded");
        rewarded->onAdLoaded = note("rewarded video loaded");
        rewarded->onAdFailedToLoad = failed("rewarded video");
        rewarded->onAdOpening = note("rewarded video opened");
        rewarded->onAdFailedToShow = [this](const std::string& m) {
            record("rewarded video failed to show: " + m);
        };
        rewarded->onUserEarnedReward = [this](const platform::Reward&) {
            record("rewarded video reward");
        };
        rewarded->onAdClosed = note("rewarded video closed");
        rewarded->loadAd({});
    }
    void showInterstitial() { interstitial->show(); }
    void showRewarded() { rewarded->show(); }

    int count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    std::shared_ptr<platform::BannerView> banner;
    std::shared_ptr<platform::InterstitialAd> interstitial;
    std::shared_ptr<platform::RewardedAd> rewarded;
    std::vector<std::string> events;
    /// Runs on each event as it is delivered (a test's listener; it may throw).
    std::function<void(const std::string&)> onEvent;

  private:
    std::function<void()> note(std::string event) {
        return [this, event] { record(event); };
    }
    std::function<void(const std::string&)> failed(std::string kind) {
        return [this, kind](const std::string& m) { record(kind + " failed: " + m); };
    }
    void record(const std::string& event) {
        events.push_back(event);
        if (onEvent) onEvent(event);
    }
    platform::AdsSdk& sdk_;
};

}  // namespace testing_support
