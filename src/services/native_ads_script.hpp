#pragma once
// NativeAdsScript: fills a panel of the game's own widgets with a native ad. It asks the ads SDK
// for one when its object is created and again each time the object is enabled while no ad
// waits to be shown (so creating it asks twice); the first ad to arrive fills the panel and a
// later one replaces it. The panel's widgets are registered with the ad, so the SDK counts its
// impression and takes taps on them as clicks. It goes to the SDK itself, not through the ads
// facade, with the native ad unit and the test device of MedaitionSetting.

#include <memory>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/services/native_ad.hpp"
#include "platform/ui/widgets.hpp"

namespace game {

class NativeAdsScript : public platform::Behaviour<NativeAdsScript> {
  public:
    // Scene content, in declaration order.
    platform::Ref<platform::CanvasGroup> nativeAdCanvas;
    platform::Ref<platform::Image> nativeAdIconImage;
    platform::Ref<platform::Image> nativeAdChoicesAdImage;
    platform::Ref<platform::Text> nativeAdHeadingText;
    platform::Ref<platform::Text> nativeAdAdvertiserText;
    platform::Ref<platform::Text> nativeAdStoreText;
    platform::Ref<platform::Text> nativeAdBodyText;
    /// The last native ad received.
    std::shared_ptr<platform::UnifiedNativeAd> nativeAd;
    /// An ad has arrived and has not been shown yet.
    bool unifiedNativeAdLoaded = false;

    void awake() override;
    void onEnable() override;

    void RequestNativeAd();
    void ShowNativeAd();
    void HandleUnifiedNativeAdLoaded(std::shared_ptr<platform::UnifiedNativeAd> ad);
    void HandleNativeAdFailedToLoad(const std::string& message);

    void remapRefs(const platform::RefRemap& map) override;
};

}  // namespace game
