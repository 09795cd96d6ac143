#include "services/ads_plugin_script.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"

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
    engine().ads().setListener([self = platform::Ref<AdsPluginScript>(this)](const auto& e) {
        if (auto* facade = self.get()) facade->onAdEvent(e);
    });
    log::info("Ads facade started");
}

void AdsPluginScript::onAdEvent(const platform::AdEvent& event) {
    using Type = platform::AdEvent::Type;
    const char* kind = platform::adKindName(event.kind);
    switch (event.type) {
        case Type::Loaded:
            log::info("Ads: {} loaded", kind);
            break;
        case Type::FailedToLoad:
            log::info("Ads: {} failed to load: {}", kind, event.detail);
            break;
        case Type::Opened:
            log::info("Ads: {} opened", kind);
            break;
        case Type::Closed:
            log::info("Ads: {} closed", kind);
            break;
        case Type::Rewarded:
            log::info("Ads: {} rewarded {}", kind, event.detail);
            if (onRewardedAdComplete) onRewardedAdComplete();
            break;
    }
}

void AdsPluginScript::RequestBanner() {
    engine().ads().loadBanner();
}
void AdsPluginScript::ShowBanner() {
    engine().ads().showBanner();
}
void AdsPluginScript::HideBanner() {
    engine().ads().hideBanner();
}
void AdsPluginScript::RequestRectangle(platform::ScreenAnchor pos) {
    engine().ads().loadRectangle(pos);
}
void AdsPluginScript::ShowRectangleAd() {
    engine().ads().showRectangle();
}
void AdsPluginScript::HideRectangleAd() {
    engine().ads().destroyRectangle();
}
void AdsPluginScript::RequestInterstitial() {
    engine().ads().loadInterstitial();
}

void AdsPluginScript::ShowInterstitial() {
    ++interstitialRequests_;
    auto& ads = engine().ads();
    if (!ads.interstitialLoaded()) {
        log::info("Ads: interstitial not loaded yet");
        return;
    }
    ads.showInterstitial();
}

bool AdsPluginScript::isinterstitailaAvailable() const {
    return engine().ads().interstitialLoaded();
}
void AdsPluginScript::DestroyInterstitial() {
    engine().ads().destroyInterstitial();
}
void AdsPluginScript::CreateAndLoadRewardedAd() {
    engine().ads().loadRewarded();
}

void AdsPluginScript::ShowRewardedAd() {
    auto& ads = engine().ads();
    if (!ads.rewardedLoaded()) {
        log::info("Ads: no rewarded video available");
        ads.loadRewarded();
        return;
    }
    ads.showRewarded();
}

void AdsPluginScript::RequestChartboost() {
    engine().ads().cacheSecondNetworkInterstitial();
}
void AdsPluginScript::ShowChartBoost() {
    engine().ads().showSecondNetworkInterstitial();
}

void requestInterstitial() {
    if (auto* facade = AdsPluginScript::instance.get()) {
        facade->ShowInterstitial();
        return;
    }
    log::warn("No ads facade loaded; interstitial request dropped");
}

}  // namespace game
