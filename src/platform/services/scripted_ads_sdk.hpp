#pragma once
// An ads SDK for tests: it answers nothing by itself. It writes down every call the game makes,
// one line each ("create banner UNIT 320x50 TopRight", "load banner test device DEVICE", "show
// interstitial", ...), and raises the events a test asks for, on the newest ad of a kind, through
// the engine's service queue as the real ones come. Failures come on demand too.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/ads_sdk.hpp"

namespace platform {

class ScriptedAdsSdk : public AdsSdk {
  public:
    ScriptedAdsSdk();
    ~ScriptedAdsSdk() override;

    void setiOSAppPauseOnBackground(bool pause) override;
    void initialize(const std::string& appId, std::function<void()> done = {}) override;
    std::shared_ptr<BannerView> createBannerView(const std::string& adUnitId, AdSize size,
                                                 ScreenAnchor anchor) override;
    std::shared_ptr<InterstitialAd> createInterstitialAd(const std::string& adUnitId) override;
    std::shared_ptr<RewardedAd> createRewardedAd(const std::string& adUnitId) override;
    std::shared_ptr<AdLoader> createAdLoader(const std::string& adUnitId) override;
    SecondAdNetwork& secondNetwork() override;
    /// Nothing covers the screen here: a test plays the events itself.
    bool fullScreenAdUp() const override { return false; }
    void update(double) override {}

    // --- what the game asked for ---
    const std::vector<std::string>& calls() const;
    /// How many calls begin with `prefix`.
    int count(const std::string& prefix) const;
    void clearCalls();

    // --- events on demand, on the newest ad of `kind` (Banner, Rectangle, Interstitial,
    //     Rewarded; a kind nothing was made of is a test's mistake, thrown) ---
    void loaded(AdKind kind);
    void failedToLoad(AdKind kind, const std::string& message);
    void opening(AdKind kind);
    void closed(AdKind kind);
    void leftApplication(AdKind kind);
    void failedToShow(const std::string& message);
    void earnedReward(const Reward& reward);
    /// Answers the oldest native ad loader still waiting.
    void nativeAdLoaded(const NativeAdParts& parts);
    void nativeAdFailed(const std::string& message);
    /// Native ad loaders waiting for an answer.
    std::size_t nativeLoadersWaiting() const;

    // --- failures on demand ---
    /// Every later load of `kind` fails with `message` (raised with the next delivery).
    void failLoadsOf(AdKind kind, const std::string& message);

    struct Record;

  private:
    std::shared_ptr<Record> record_;
    std::unique_ptr<SecondAdNetwork> secondNetwork_;
};

}  // namespace platform
