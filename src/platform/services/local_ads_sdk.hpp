#pragma once
// Our own ads SDK: it serves the game's house ads (its levels, its bikes, the course mode) the
// way an ad network serves paid ones. A load answers after a latency from the settings and fills
// a share of requests drawn from a seeded source, so the same settings give the same run. A
// banner shows itself once loaded; a full-screen ad stands until it is closed (headless, where
// nobody sees it, it closes itself unwatched); a rewarded video pays only when watched to the
// end; a tap on an ad opens its link outside the game. The second ad network is ours too, with
// the same latency and fill.
//
// What is on screen is drawn by the desktop as overlays (platform/backend/ad_overlays.hpp);
// headless, tests read it here.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/ads_sdk.hpp"

namespace platform {

/// One of the house ads the SDK serves.
struct HouseAd {
    std::string headline;
    std::string body;
    std::string advertiser;
    std::string store{};
    std::string link{};  // what a tap on the ad opens; empty: nothing
};

struct LocalAdsSettings {
    double loadDelaySeconds = 1.0;  // real time from a request to its loaded (or failed) event
    double fillRate = 1.0;          // share of requests that fill, 0 to 1
    std::uint32_t seed = 1;         // for the fill and creative draws: same settings, same answers
    // Headless nobody can see a full-screen ad, let alone close it: it closes by itself at the
    // next update, unwatched (no reward). The desktop, which draws its close button, turns
    // this off.
    bool closeUnseen = true;
    std::vector<HouseAd> houseAds{};  // empty: a plain ad of the SDK's own
    Reward reward{"coins", 100.0};    // what a rewarded video pays
};

/// An ad on the screen now.
struct AdOnScreen {
    AdKind kind = AdKind::Banner;
    HouseAd creative;
    bool testAd = false;  // the request named a test device: drawn marked as a test ad
    AdSize size;          // banners
    ScreenAnchor anchor = ScreenAnchor::Top;
    double since = 0.0;  // unscaled time it came up
};

class LocalAdsSdk : public AdsSdk {
  public:
    /// Shared with the ads the SDK handed out, which outlive it harmlessly.
    struct Core;

  private:
    std::shared_ptr<Core> core_;  // first: `settings` lives in it
    std::unique_ptr<SecondAdNetwork> secondNetwork_;

  public:
    static constexpr const char* kNoFill = "No fill";

    explicit LocalAdsSdk(LocalAdsSettings settings = {});
    ~LocalAdsSdk() override;

    void setiOSAppPauseOnBackground(bool pause) override;
    void initialize(const std::string& appId, std::function<void()> done = {}) override;
    std::shared_ptr<BannerView> createBannerView(const std::string& adUnitId, AdSize size,
                                                 ScreenAnchor anchor) override;
    std::shared_ptr<InterstitialAd> createInterstitialAd(const std::string& adUnitId) override;
    std::shared_ptr<RewardedAd> createRewardedAd(const std::string& adUnitId) override;
    std::shared_ptr<AdLoader> createAdLoader(const std::string& adUnitId) override;
    SecondAdNetwork& secondNetwork() override;
    bool fullScreenAdUp() const override;
    void update(double unscaledTime) override;

    // --- the player, as the overlays (and tests) play him ---
    /// Closes the full-screen ad on screen. A rewarded video watched to the end pays first.
    void closeShownAd(bool watchedToTheEnd = true);
    /// A tap on the full-screen ad itself (not its close button): its link opens outside.
    void clickShownAd();
    /// A tap on the top banner (Banner) or the medium rectangle (Rectangle).
    void clickBanner(AdKind which);

    // --- what is on screen (the overlays draw it; tests read it) ---
    std::optional<AdOnScreen> bannerOnScreen() const;
    std::optional<AdOnScreen> rectangleOnScreen() const;
    std::optional<AdOnScreen> fullScreenOnScreen() const;
    /// The native ads handed out that still exist (the desktop sends taps on their widgets).
    std::vector<std::shared_ptr<UnifiedNativeAd>> nativeAds() const;

    bool bannerVisible() const { return bannerOnScreen().has_value(); }
    bool rectangleVisible() const { return rectangleOnScreen().has_value(); }
    ScreenAnchor rectangleAnchor() const;
    std::optional<AdKind> fullScreenAd() const;
    /// Whether the newest interstitial (rewarded video) has loaded and not been shown.
    bool interstitialLoaded() const;
    bool rewardedLoaded() const;
    int shownCount(AdKind kind) const;
    bool initialized() const;
    const std::string& applicationId() const;
    bool pausesAppOnBackground() const;

    /// The SDK's settings; change them before the loads they should apply to.
    LocalAdsSettings& settings;
};

}  // namespace platform
