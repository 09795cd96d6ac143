#pragma once
// AdsPluginScript: the ads facade. Every screen that wants an ad goes through its single
// instance, which survives scene loads; a second copy (its scene loaded again) removes itself.
// Every operation returns at once; a show without a loaded ad shows nothing.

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

    /// Raised when the player has earned a rewarded video's reward. Nothing in the game listens.
    std::function<void()> onRewardedAdComplete;

    /// How many times ShowInterstitial was asked for (tests of the callers).
    int interstitialRequests() const { return interstitialRequests_; }

  private:
    void startServices();
    void onAdEvent(const platform::AdEvent& event);

    int interstitialRequests_ = 0;
};

/// Calls ShowInterstitial on the live facade; logs when there is none (a scene started without
/// the facade's first scene) instead of faulting the caller.
void requestInterstitial();

}  // namespace game
