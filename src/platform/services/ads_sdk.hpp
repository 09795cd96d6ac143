#pragma once
// The ads SDK as the game's ads facade sees it: a banner view (the standard banner or the medium
// rectangle), interstitials, rewarded videos, native ads through an ad loader, and a second ad
// network for interstitials. The game holds one handle per ad it asked for; every call returns at
// once, and what happens later (loaded, failed, opening, closed, left the application, reward
// earned) comes back through the handle's event handlers.
//
// A real SDK raises its events on whatever thread it likes. Ours never do: every event waits in
// the engine's service queue and is delivered on the main thread at the start of a frame (frame
// step 1), so handlers never race the game. A handle the game has let go of (or destroyed) raises
// nothing more.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/frame_devices.hpp"
#include "platform/services/ad_request.hpp"
#include "platform/services/deliver.hpp"
#include "platform/services/native_ad.hpp"

namespace platform {

/// Where a banner stands on the screen (0 to 6, in this order).
enum class ScreenAnchor { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

/// The kinds of ad the SDK and the second network show.
enum class AdKind { Banner, Rectangle, Interstitial, Rewarded, SecondNetwork, Native };

const char* adKindName(AdKind kind);

/// A banner's size in the SDK's units (pixels on the desktop).
struct AdSize {
    int width = 0;
    int height = 0;
    static constexpr AdSize banner() { return {320, 50}; }
    static constexpr AdSize mediumRectangle() { return {300, 250}; }
    bool operator==(const AdSize&) const = default;
};

/// What a rewarded video pays, as the SDK reports it.
struct Reward {
    std::string type;
    double amount = 0.0;
};

using AdHandler = std::function<void()>;
using AdMessageHandler = std::function<void(const std::string& message)>;

/// A banner (the top banner or the medium rectangle). It shows itself once loaded, where it is
/// anchored, until hidden or destroyed.
class BannerView {
  public:
    virtual ~BannerView() = default;
    AdHandler onAdLoaded;
    AdMessageHandler onAdFailedToLoad;
    AdHandler onAdOpening;  // the player tapped it
    AdHandler onAdClosed;   // what the tap opened was closed
    AdHandler onAdLeavingApplication;

    virtual void loadAd(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    /// Takes it off the screen for good; a destroyed banner does nothing more.
    virtual void destroy() = 0;
};

/// A full-screen ad between screens; it shows once.
class InterstitialAd {
  public:
    virtual ~InterstitialAd() = default;
    AdHandler onAdLoaded;
    AdMessageHandler onAdFailedToLoad;
    AdHandler onAdOpening;
    AdHandler onAdClosed;
    AdHandler onAdLeavingApplication;

    virtual void loadAd(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    /// Shows it when it has loaded; otherwise nothing happens.
    virtual void show() = 0;
    virtual void destroy() = 0;
};

/// A full-screen video that pays a reward when watched to the end; it shows once.
class RewardedAd {
  public:
    virtual ~RewardedAd() = default;
    AdHandler onAdLoaded;
    AdMessageHandler onAdFailedToLoad;
    AdHandler onAdOpening;
    AdMessageHandler onAdFailedToShow;
    std::function<void(const Reward&)> onUserEarnedReward;
    AdHandler onAdClosed;

    virtual void loadAd(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    /// Shows it; one that cannot show (not loaded, shown already, another ad up) raises
    /// onAdFailedToShow instead.
    virtual void show() = 0;
};

/// Loads one native ad of the unified format. The SDK keeps a loader alive until it has answered,
/// so whoever made it need not.
class AdLoader {
  public:
    virtual ~AdLoader() = default;
    std::function<void(std::shared_ptr<UnifiedNativeAd>)> onUnifiedNativeAdLoaded;
    AdMessageHandler onAdFailedToLoad;

    virtual void loadAd(const AdRequest& request) = 0;
};

/// The second ad network: interstitials cached and shown at a named location. Its results are
/// its own business: the game does not hear of them.
class SecondAdNetwork {
  public:
    static constexpr const char* kDefaultLocation = "Default";
    virtual ~SecondAdNetwork() = default;
    virtual void cacheInterstitial(const std::string& location) = 0;
    virtual void showInterstitial(const std::string& location) = 0;
};

class AdsSdk : public FrameAds {
  public:
    /// The option that pauses the app while a full-screen ad is shown (an iOS option; a phone of
    /// the game's own platform always pauses it, and so does ours).
    virtual void setiOSAppPauseOnBackground(bool pause) = 0;
    /// Starts the SDK for the application `appId`; `done` runs once it is ready.
    virtual void initialize(const std::string& appId, std::function<void()> done = {}) = 0;

    virtual std::shared_ptr<BannerView> createBannerView(const std::string& adUnitId, AdSize size,
                                                         ScreenAnchor anchor) = 0;
    virtual std::shared_ptr<InterstitialAd> createInterstitialAd(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<RewardedAd> createRewardedAd(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<AdLoader> createAdLoader(const std::string& adUnitId) = 0;

    virtual SecondAdNetwork& secondNetwork() = 0;

    // fullScreenAdUp() and update() come from FrameAds: the frame holds the game behind a
    // full-screen ad and lets loads catch up.
};

/// The engine's ads SDK. The engine must have been wired with an AdsSdk; any other FrameAds is
/// a wiring mistake, thrown as std::bad_cast for the fault boundary to log.
AdsSdk& adsSdk();

}  // namespace platform
