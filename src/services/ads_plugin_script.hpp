#pragma once
// AdsPluginScript: the ads facade. Every screen that wants an ad goes through its single
// instance, which survives scene loads; a second copy (its scene loaded again) removes itself.
// Every operation returns at once; a show without a loaded ad shows nothing.
//
// Behind the operations it keeps one handle per ad kind (the top banner, the medium rectangle,
// the interstitial, the rewarded video), makes every load with a request that registers the
// test device of MedaitionSetting, logs every event of the SDK, and loads a new interstitial
// after one closes or fails to load and a new rewarded video after one closes or fails to show,
// so that a fresh one is normally loading or ready. The second ad network is asked to cache and
// show interstitials at its default location; what it does with that is its own business.
//
// The SDK's events reach the handlers on the main thread at the start of a frame (the engine's
// service queue), never on a thread of the SDK's: nothing here needs a lock.

#include <functional>
#include <memory>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/services/ads_sdk.hpp"

namespace game {

class AdsPluginScript : public platform::Behaviour<AdsPluginScript> {
  public:
    /// The single live facade (empty until the first scene holding one has loaded).
    static platform::Ref<AdsPluginScript> instance;
    static platform::Ref<AdsPluginScript> Instance() { return instance; }
    static void Instance(platform::Ref<AdsPluginScript> value) { instance = value; }

    /// Raised when the SDK reports that the player earned a rewarded video's reward. Nothing in
    /// the game listens; the garage's free cash does not wait for it.
    std::function<void()> onRewardedAdComplete;
    std::shared_ptr<platform::BannerView> bannerView;
    std::shared_ptr<platform::InterstitialAd> interstitial;
    std::shared_ptr<platform::RewardedAd> rewardedAd;
    std::shared_ptr<platform::BannerView> rectangleAdBannerView;
    /// Set once the medium rectangle has loaded; never cleared.
    bool isRectangleLoaded = false;

    void awake() override;

    void RequestBanner();
    void ShowBanner();
    void HideBanner();
    void RequestRectangle(platform::ScreenAnchor pos);
    void ShowRectangleAd();
    void HideRectangleAd();
    void RequestInterstitial();
    void ShowInterstitial();
    bool isinterstitailaAvailable() const;
    void DestroyInterstitial();
    void CreateAndLoadRewardedAd();
    void ShowRewardedAd();
    void RequestChartboost();
    void ShowChartBoost();

    /// Starts the SDK with the application id and loads the first rewarded video (run once, by
    /// the facade that survives).
    void InitializeMobileAds();
    /// A request that registers the test device.
    platform::AdRequest CreateAdRequest() const;

    // The SDK's events.
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();
    void HandleRectangleAdLoaded();
    void HandleRectangleAdClosed();
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleUserEarnedReward(const platform::Reward& reward);
    void HandleRewardedAdClosed();

    /// How many times ShowInterstitial was asked for (tests of the callers).
    int interstitialRequests() const { return interstitialRequests_; }

  private:
    void attachBannerHandlers(platform::BannerView& banner);
    void attachRectangleHandlers(platform::BannerView& rectangle);
    void attachInterstitialHandlers(platform::InterstitialAd& ad);
    void attachRewardedHandlers(platform::RewardedAd& ad);

    int interstitialRequests_ = 0;
};

/// Calls ShowInterstitial on the live facade; logs when there is none (a scene started without
/// the facade's first scene) instead of faulting the caller.
void requestInterstitial();

}  // namespace game
