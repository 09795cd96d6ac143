#include "services/ads_plugin_script.hpp"

#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

namespace game {

using platform::engine;
namespace log = platform::log;

platform::Ref<AdsPluginScript> AdsPluginScript::instance;

void AdsPluginScript::awake() {
    if (instance) {
        // The scene holding the facade was loaded again: this copy goes, the first one stays.
        engine().destroy(gameObject());
        return;
    }
    instance = *this;
    gameObject().keepAlive();
    startServices();
}

void AdsPluginScript::startServices() {
    platform::adsSdk().setListener([self = platform::Ref<AdsPluginScript>(this)](const auto& e) {
        if (auto* facade = self.get()) facade->onAdEvent(e);
    });
    log::info("Ads", "Ads facade started");
}

void AdsPluginScript::onAdEvent(const platform::AdEvent& event) {
    using Type = platform::AdEvent::Type;
    const char* kind = platform::adKindName(event.kind);
    switch (event.type) {
        case Type::Loaded:
            log::info("Ads", "{} loaded", kind);
            break;
        case Type::FailedToLoad:
            log::info("Ads", "{} failed to load: {}", kind, event.detail);
            break;
        case Type::Opened:
            log::info("Ads", "{} opened", kind);
            break;
        case Type::Closed:
            log::info("Ads", "{} closed", kind);
            break;
        case Type::Rewarded:
            log::info("Ads", "{} rewarded {}", kind, event.detail);
            if (onRewardedAdComplete) onRewardedAdComplete();
            break;
    }
}

void AdsPluginScript::RequestBanner() {
    platform::adsSdk().loadBanner();
}
void AdsPluginScript::ShowBanner() {
    platform::adsSdk().showBanner();
}
void AdsPluginScript::HideBanner() {
    platform::adsSdk().hideBanner();
}
void AdsPluginScript::RequestRectangle(platform::ScreenAnchor pos) {
    platform::adsSdk().loadRectangle(pos);
}
void AdsPluginScript::ShowRectangleAd() {
    platform::adsSdk().showRectangle();
}
void AdsPluginScript::HideRectangleAd() {
    platform::adsSdk().destroyRectangle();
}
void AdsPluginScript::RequestInterstitial() {
    platform::adsSdk().loadInterstitial();
}

void AdsPluginScript::ShowInterstitial() {
    ++interstitialRequests_;
    auto& ads = platform::adsSdk();
    if (!ads.interstitialLoaded()) {
        log::info("Ads", "interstitial not loaded yet");
        return;
    }
    ads.showInterstitial();
}

bool AdsPluginScript::isinterstitailaAvailable() const {
    return platform::adsSdk().interstitialLoaded();
}
void AdsPluginScript::DestroyInterstitial() {
    platform::adsSdk().destroyInterstitial();
}
void AdsPluginScript::CreateAndLoadRewardedAd() {
    platform::adsSdk().loadRewarded();
}

void AdsPluginScript::ShowRewardedAd() {
    auto& ads = platform::adsSdk();
    if (!ads.rewardedLoaded()) {
        log::info("Ads", "no rewarded video available");
        ads.loadRewarded();
        return;
    }
    ads.showRewarded();
}

void AdsPluginScript::RequestChartboost() {
    platform::adsSdk().cacheSecondNetworkInterstitial();
}
void AdsPluginScript::ShowChartBoost() {
    platform::adsSdk().showSecondNetworkInterstitial();
}

void requestInterstitial() {
    if (auto* facade = AdsPluginScript::instance.get()) {
        facade->ShowInterstitial();
        return;
    }
    log::warn("Ads", "No ads facade loaded; interstitial request dropped");
}

}  // namespace game
