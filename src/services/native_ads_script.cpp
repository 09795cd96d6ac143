/*
 * Requests a native ad and copies its texts and pictures into the panel's widgets when it arrives.
 * Each request sets up a loader whose callbacks lead back to this component; a loaded ad is
 * stored, flagged as waiting, shown at once and registered with the widgets. A failure is only
 * logged, and the next request comes when the object is enabled again.
 */
#include "services/native_ads_script.hpp"

#include "platform/base/log.hpp"
#include "platform/core/game_object.hpp"
#include "platform/services/ads_sdk.hpp"
#include "services/medaition_setting.hpp"

namespace game {

namespace log = platform::log;

void NativeAdsScript::awake() {
    RequestNativeAd();
}

void NativeAdsScript::onEnable() {
    // Inside this class the flag is true only between an ad's arrival and its showing, both within
    // one handler call, so enabling the object normally sends a new request. The earlier ad stays
    // on the panel meanwhile.
    if (!unifiedNativeAdLoaded) RequestNativeAd();
}

void NativeAdsScript::RequestNativeAd() {
    // A new loader each time; the SDK keeps it until it answers.
    std::shared_ptr<platform::AdLoader> loader =
        platform::adsSdk().createAdLoader(MedaitionSetting::admobNativeAdId());
    // The callbacks hold a reference that is looked up when the answer comes, not a bare this: an
    // answer for a component that is gone by then is dropped.
    const platform::Ref<NativeAdsScript> self(*this);
    loader->onUnifiedNativeAdLoaded = [self](std::shared_ptr<platform::UnifiedNativeAd> ad) {
        if (auto* script = self.get()) script->HandleUnifiedNativeAdLoaded(std::move(ad));
    };
    loader->onAdFailedToLoad = [self](const std::string& message) {
        if (auto* script = self.get()) script->HandleNativeAdFailedToLoad(message);
    };
    // Loading starts after both callbacks are set, so no answer can arrive unheard.
    loader->loadAd(
        platform::AdRequest::Builder().addTestDevice(MedaitionSetting::testAdDeviceId()).build());
}

void NativeAdsScript::HandleUnifiedNativeAdLoaded(std::shared_ptr<platform::UnifiedNativeAd> ad) {
    log::info("Ads", "****************Native Ad  ----   loaded***********");
    // The ad is stored before the flag is raised, because ShowNativeAd takes the flag as proof
    // that nativeAd is filled.
    nativeAd = std::move(ad);
    unifiedNativeAdLoaded = true;
    ShowNativeAd();
    if (auto* group = gameObject().getComponent<platform::CanvasGroup>()) group->alpha = 1.0f;
}

void NativeAdsScript::ShowNativeAd() {
    if (!unifiedNativeAdLoaded) return;
    // Cleared first, so one ad fills the panel once and a second call without a new ad returns
    // above.
    unifiedNativeAdLoaded = false;
    platform::UnifiedNativeAd& ad = *nativeAd;
    const platform::SharedTexture icon = ad.getIconTexture();
    nativeAdIconImage->gameObject().setActive(true);
    nativeAdHeadingText->text = ad.getHeadlineText();
    nativeAdAdvertiserText->text = ad.getAdvertiserText();
    nativeAdStoreText->text = ad.getStore();
    nativeAdBodyText->text = ad.getBodyText();
    nativeAdIconImage->texture = icon;
    nativeAdCanvas->alpha = 1.0f;
    nativeAdChoicesAdImage->texture = ad.getAdChoicesLogoTexture();
    // The advertiser and the store are shown but not registered.
    ad.registerIconImageGameObject(nativeAdIconImage->gameObject());
    ad.registerAdChoicesLogoGameObject(nativeAdChoicesAdImage->gameObject());
    ad.registerHeadlineTextGameObject(nativeAdHeadingText->gameObject());
    ad.registerBodyTextGameObject(nativeAdBodyText->gameObject());
}

void NativeAdsScript::HandleNativeAdFailedToLoad(const std::string& message) {
    log::info("Ads", "Native ad failed to load: {}", message);
}

// A widget reference added to the class needs its own line here, or it keeps its old target when
// the others are remapped.
void NativeAdsScript::remapRefs(const platform::RefRemap& map) {
    remap(nativeAdCanvas, map);
    remap(nativeAdIconImage, map);
    remap(nativeAdChoicesAdImage, map);
    remap(nativeAdHeadingText, map);
    remap(nativeAdAdvertiserText, map);
    remap(nativeAdStoreText, map);
    remap(nativeAdBodyText, map);
}

}  // namespace game
