#pragma once
// Our own ads SDK: house ads that load after a configurable delay and fill a configurable share
// of requests. What it shows is drawn as overlays by the desktop; headless, tests read its state.

#include <cstdint>
#include <optional>

#include "platform/services/ads_sdk.hpp"

namespace platform {

struct LocalAdsSettings {
    double loadDelaySeconds = 1.0;  // real time from a request to its loaded (or failed) event
    double fillRate = 1.0;          // share of requests that fill, 0 to 1
    std::uint32_t seed = 1;         // for the fill draws: same settings, same answers
    // Headless nobody can see a full-screen ad, let alone close it: it closes by itself at the
    // next update, unwatched (no reward). The desktop, which draws its close button, turns
    // this off.
    bool closeUnseen = true;
};

class LocalAdsSdk : public AdsSdk {
  public:
    explicit LocalAdsSdk(LocalAdsSettings settings = {});

    void setListener(Listener listener) override { listener_ = std::move(listener); }
    void loadBanner() override;
    void showBanner() override;
    void hideBanner() override;
    void loadRectangle(ScreenAnchor anchor) override;
    void showRectangle() override;
    void destroyRectangle() override;
    void loadInterstitial() override;
    bool interstitialLoaded() const override { return interstitial_.loaded; }
    void showInterstitial() override;
    void destroyInterstitial() override;
    void loadRewarded() override;
    bool rewardedLoaded() const override { return rewarded_.loaded; }
    void showRewarded() override;
    void cacheSecondNetworkInterstitial() override;
    void showSecondNetworkInterstitial() override;
    bool fullScreenAdUp() const override { return fullScreen_.has_value(); }
    void update(double unscaledTime) override;

    /// The player closes the ad on screen (the overlay's close button; tests). A finished
    /// rewarded video pays its reward first.
    void closeShownAd(bool watchedToTheEnd = true);

    // What is on screen (the overlays draw this; tests read it).
    bool bannerVisible() const { return banner_.loaded && bannerWanted_; }
    bool rectangleVisible() const { return rectangle_.loaded && rectangleWanted_; }
    ScreenAnchor rectangleAnchor() const { return rectangleAnchor_; }
    std::optional<AdKind> fullScreenAd() const { return fullScreen_; }
    int shownCount(AdKind kind) const { return shown_[static_cast<int>(kind)]; }

    LocalAdsSettings settings;

  private:
    struct Slot {
        bool loading = false;
        bool loaded = false;
        double readyAt = 0.0;
        std::uint32_t generation = 0;  // a new request replaces an older one still loading
    };
    Slot& slot(AdKind kind);
    void request(AdKind kind);
    bool fills();
    void emit(AdKind kind, AdEvent::Type type, std::string detail = {});
    void showFullScreen(AdKind kind);

    Listener listener_;
    Slot banner_, rectangle_, interstitial_, rewarded_, second_;
    bool bannerWanted_ = false;
    bool rectangleWanted_ = false;
    ScreenAnchor rectangleAnchor_ = ScreenAnchor::Bottom;
    std::optional<AdKind> fullScreen_;
    double now_ = 0.0;
    std::uint32_t rng_;
    int shown_[5] = {};
};

}  // namespace platform
