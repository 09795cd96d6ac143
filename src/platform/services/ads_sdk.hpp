#pragma once
// The ads SDK as the game's ads facade sees it: banners, a medium rectangle, interstitials,
// rewarded videos, and a second ad network for interstitials. Every call returns at once; what
// happens later (loaded, failed, opened, closed, rewarded) comes back as an AdEvent on the main
// thread at the start of a frame.

#include <functional>
#include <string>

#include "platform/core/frame_devices.hpp"

namespace platform {

enum class ScreenAnchor { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

enum class AdKind { Banner, Rectangle, Interstitial, Rewarded, SecondNetwork };

struct AdEvent {
    enum class Type { Loaded, FailedToLoad, Opened, Closed, Rewarded };
    AdKind kind;
    Type type;
    std::string detail;  // the failure's reason, the reward's type
};

const char* adKindName(AdKind kind);

class AdsSdk : public FrameAds {
  public:
    using Listener = std::function<void(const AdEvent&)>;

    virtual void setListener(Listener listener) = 0;

    /// Replaces the banner with a new one that starts loading.
    virtual void loadBanner() = 0;
    virtual void showBanner() = 0;
    virtual void hideBanner() = 0;

    virtual void loadRectangle(ScreenAnchor anchor) = 0;
    virtual void showRectangle() = 0;
    /// Removes the rectangle; a new load is needed before one can show.
    virtual void destroyRectangle() = 0;

    virtual void loadInterstitial() = 0;
    virtual bool interstitialLoaded() const = 0;
    /// Shows the loaded interstitial; without one it does nothing.
    virtual void showInterstitial() = 0;
    virtual void destroyInterstitial() = 0;

    virtual void loadRewarded() = 0;
    virtual bool rewardedLoaded() const = 0;
    virtual void showRewarded() = 0;

    virtual void cacheSecondNetworkInterstitial() = 0;
    virtual void showSecondNetworkInterstitial() = 0;

    // fullScreenAdUp() and update() come from FrameAds: the frame holds the game behind a
    // full-screen ad and lets loads catch up.
};

/// The engine's ads SDK. The engine must have been wired with an AdsSdk; any other FrameAds is
/// a wiring mistake, thrown as std::bad_cast for the fault boundary to log.
AdsSdk& adsSdk();

}  // namespace platform
