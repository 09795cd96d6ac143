/*
 * Stands between the game and the ad SDK as one object that outlives scene changes. The first
 * awake claims `instance`, starts the SDK and requests a rewarded video; other formats wait for
 * their own Request call. Each request for a banner, rectangle, interstitial or rewarded video
 * creates a new ad object, attaches handlers and then starts loading, and a separate call shows
 * it. The SDK's events come back through those handlers, which log them and in several cases
 * request the next ad. Game code can ask for an interstitial through the free function at the end
 * without holding the object.
 */
#include "services/ads_plugin_script.hpp"

// Sections: creation and start, banners, interstitials, rewarded videos, the second network,
// the SDK's events.

#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "services/dialog_binding.hpp"
#include "services/medaition_setting.hpp"

namespace game {

using platform::engine;
namespace log = platform::log;

// Claimed by the first awake; later copies test it to learn that they are duplicates.
platform::Ref<AdsPluginScript> AdsPluginScript::instance;

namespace {

constexpr const char* kNoVideoToast = "Sorry! no Video is available Right Now Try again Later";

/// An SDK handler that reaches `handler` of the facade while the facade exists.
template <class... Args>
auto to(platform::Ref<AdsPluginScript> self, void (AdsPluginScript::*handler)(Args...)) {
    // Captures the Ref and the member pointer by value, because the SDK calls this long after `to`
    // has returned. An event that arrives once the facade is gone does nothing. Args comes from
    // the handler's own signature, so one template serves handlers with no argument, a message or
    // a Reward.
    return [self, handler](Args... args) {
        if (AdsPluginScript* facade = self.get()) (facade->*handler)(args...);
    };
}

}  // namespace

// --- creation and start -----------------------------------------------------------------------

void AdsPluginScript::awake() {
    if (instance) {
        // The scene holding the facade was loaded again: this copy goes, the first one stays.
        engine().destroy(gameObject());
        // Leaving here keeps `instance` on the first copy and stops the duplicate from
        // initializing the SDK and requesting a rewarded video a second time.
        return;
    }
    instance = *this;
    gameObject().keepAlive();
    InitializeMobileAds();
}

void AdsPluginScript::InitializeMobileAds() {
    platform::AdsSdk& sdk = platform::adsSdk();
    sdk.setiOSAppPauseOnBackground(true);
    sdk.initialize(MedaitionSetting::admobApId());
    // Loaded ahead of need, so that a video can be ready by the time the player asks for one.
    CreateAndLoadRewardedAd();
}

// All four loading methods take their request from here, so each one carries the same test device
// id.
platform::AdRequest AdsPluginScript::CreateAdRequest() const {
    return platform::AdRequest::Builder().addTestDevice(MedaitionSetting::testAdDeviceId()).build();
}

// --- banners ----------------------------------------------------------------------------------

void AdsPluginScript::RequestBanner() {
    // The old view goes first: once the pointer is replaced, HideBanner could no longer reach it
    // and it might stay on screen beside the new one.
    if (bannerView) bannerView->destroy();
    bannerView = platform::adsSdk().createBannerView(MedaitionSetting::admobBannerAdId(),
                                                     platform::AdSize::banner(),
                                                     platform::ScreenAnchor::TopRight);
    // Attached before loadAd, so that no event of this load can arrive without a handler.
    attachBannerHandlers(*bannerView);
    // Logged when asked for, before the banner has loaded.
    log::info("Ads", "**************Baner Loaded*************");
    bannerView->loadAd(CreateAdRequest());
}

void AdsPluginScript::ShowBanner() {
    // With no banner requested yet this does nothing; it does not request one.
    if (bannerView) bannerView->show();
}

// The view is kept, so ShowBanner can bring the same banner back without a new request.
void AdsPluginScript::HideBanner() {
    if (bannerView) bannerView->hide();
}

// Uses the same ad unit id as the plain banner, but a larger size and a corner or edge chosen by
// the caller. It has its own pointer, so a banner and a rectangle can exist at the same time.
void AdsPluginScript::RequestRectangle(platform::ScreenAnchor pos) {
    if (rectangleAdBannerView) rectangleAdBannerView->destroy();
    rectangleAdBannerView = platform::adsSdk().createBannerView(
        MedaitionSetting::admobBannerAdId(), platform::AdSize::mediumRectangle(), pos);
    attachRectangleHandlers(*rectangleAdBannerView);
    rectangleAdBannerView->loadAd(CreateAdRequest());
}

void AdsPluginScript::ShowRectangleAd() {
    if (rectangleAdBannerView) rectangleAdBannerView->show();
}

void AdsPluginScript::HideRectangleAd() {
    // Destroyed, not hidden: a new RequestRectangle is needed before one shows again.
    if (rectangleAdBannerView) rectangleAdBannerView->destroy();
}

// --- interstitials ----------------------------------------------------------------------------

void AdsPluginScript::RequestInterstitial() {
    // Also reached from the closed and failed-to-load handlers, so a used or failed interstitial
    // is replaced without the game asking.
    if (interstitial) interstitial->destroy();
    interstitial =
        platform::adsSdk().createInterstitialAd(MedaitionSetting::admobIntertetitalAdId());
    attachInterstitialHandlers(*interstitial);
    interstitial->loadAd(CreateAdRequest());
}

void AdsPluginScript::ShowInterstitial() {
    // Counted before the readiness test, so this is the number of times an interstitial was asked
    // for, not the number shown.
    ++interstitialRequests_;
    // The pointer is tested first, as there is no ad object before the first RequestInterstitial.
    // When nothing is ready the call is dropped: it neither waits nor starts a load.
    if (!interstitial || !interstitial->isLoaded()) {
        log::info("Ads", "Interstitial is not ready yet");
        return;
    }
    interstitial->show();
}

// The same test as in ShowInterstitial, so a caller can find out beforehand whether that call
// would show an ad.
bool AdsPluginScript::isinterstitailaAvailable() const {
    return interstitial && interstitial->isLoaded();
}

void AdsPluginScript::DestroyInterstitial() {
    if (interstitial) interstitial->destroy();
}

// --- rewarded videos --------------------------------------------------------------------------

void AdsPluginScript::CreateAndLoadRewardedAd() {
    // The previous video is let go as it is: nothing is called on it.
    rewardedAd = platform::adsSdk().createRewardedAd(MedaitionSetting::admobRewardedAdId());
    // As with the other formats, handlers go on before the load starts.
    attachRewardedHandlers(*rewardedAd);
    rewardedAd->loadAd(CreateAdRequest());
}

void AdsPluginScript::ShowRewardedAd() {
    if (rewardedAd && rewardedAd->isLoaded()) {
        // No new video is requested here; the closed and failed-to-show handlers do that once this
        // one is finished with.
        rewardedAd->show();
        return;
    }
    // The toast needs a started dialog binding; without one the player sees nothing, and the
    // warning in the log is the only trace.
    if (auto* binding = AndroidDialogAndToastBinding::instance.get())
        binding->toastLong(kNoVideoToast);
    else
        log::warn("Ads", "no dialog binding has started: the player is not told there is no video");
    // Starts another load so that a later attempt may find a video. onRewardedAdComplete is not
    // called on this path, so the player earns nothing from it.
    CreateAndLoadRewardedAd();
    log::info("Ads", "Rewarded ad is not ready yet");
}

// --- the second network -----------------------------------------------------------------------

void AdsPluginScript::RequestChartboost() {
    // Cached under the same location that ShowChartBoost asks for; change one and the other must
    // follow. No event handlers are attached for this network here.
    platform::adsSdk().secondNetwork().cacheInterstitial(
        platform::SecondAdNetwork::kDefaultLocation);
}

void AdsPluginScript::ShowChartBoost() {
    platform::adsSdk().secondNetwork().showInterstitial(
        platform::SecondAdNetwork::kDefaultLocation);
}

// --- the SDK's events -------------------------------------------------------------------------

void AdsPluginScript::attachBannerHandlers(platform::BannerView& banner) {
    // The handlers hold this Ref rather than a bare `this`, because an ad object may still raise
    // events after the facade is destroyed.
    const platform::Ref<AdsPluginScript> self(*this);
    banner.onAdLoaded = to(self, &AdsPluginScript::HandleAdLoaded);
    banner.onAdFailedToLoad = to(self, &AdsPluginScript::HandleAdFailedToLoad);
    banner.onAdOpening = to(self, &AdsPluginScript::HandleAdOpened);
    banner.onAdClosed = to(self, &AdsPluginScript::HandleAdClosed);
    banner.onAdLeavingApplication = to(self, &AdsPluginScript::HandleAdLeftApplication);
}

void AdsPluginScript::attachRectangleHandlers(platform::BannerView& rectangle) {
    const platform::Ref<AdsPluginScript> self(*this);
    rectangle.onAdLoaded = to(self, &AdsPluginScript::HandleRectangleAdLoaded);
    // Failure, opening and leaving share the plain banner's handlers. Only loading and closing
    // differ, since a rectangle sets a flag when loaded and is not replaced when closed.
    rectangle.onAdFailedToLoad = to(self, &AdsPluginScript::HandleAdFailedToLoad);
    rectangle.onAdOpening = to(self, &AdsPluginScript::HandleAdOpened);
    rectangle.onAdClosed = to(self, &AdsPluginScript::HandleRectangleAdClosed);
    rectangle.onAdLeavingApplication = to(self, &AdsPluginScript::HandleAdLeftApplication);
}

void AdsPluginScript::attachInterstitialHandlers(platform::InterstitialAd& ad) {
    const platform::Ref<AdsPluginScript> self(*this);
    ad.onAdLoaded = to(self, &AdsPluginScript::HandleInterstitialLoaded);
    ad.onAdFailedToLoad = to(self, &AdsPluginScript::HandleInterstitialFailedToLoad);
    ad.onAdOpening = to(self, &AdsPluginScript::HandleInterstitialOpened);
    ad.onAdClosed = to(self, &AdsPluginScript::HandleInterstitialClosed);
    ad.onAdLeavingApplication = to(self, &AdsPluginScript::HandleInterstitialLeftApplication);
}

// A rewarded video has two events the other formats lack here: failing to show, and the reward
// being earned.
void AdsPluginScript::attachRewardedHandlers(platform::RewardedAd& ad) {
    const platform::Ref<AdsPluginScript> self(*this);
    ad.onAdLoaded = to(self, &AdsPluginScript::HandleRewardedAdLoaded);
    ad.onAdFailedToLoad = to(self, &AdsPluginScript::HandleRewardedAdFailedToLoad);
    ad.onAdOpening = to(self, &AdsPluginScript::HandleRewardedAdOpening);
    ad.onAdFailedToShow = to(self, &AdsPluginScript::HandleRewardedAdFailedToShow);
    ad.onUserEarnedReward = to(self, &AdsPluginScript::HandleUserEarnedReward);
    ad.onAdClosed = to(self, &AdsPluginScript::HandleRewardedAdClosed);
}

void AdsPluginScript::HandleAdLoaded() {
    log::info("Ads", "HandleAdLoaded event received");
}
// Serves banners and rectangles alike and only logs; another attempt needs a new request.
void AdsPluginScript::HandleAdFailedToLoad(const std::string& message) {
    log::info("Ads", "HandleFailedToReceiveAd event received with message: {}", message);
}
void AdsPluginScript::HandleAdOpened() {
    log::info("Ads", "HandleAdOpened event received");
}
void AdsPluginScript::HandleAdClosed() {
    // Replaces the closed banner with a new one, which RequestBanner does by destroying the old
    // view first.
    RequestBanner();
    log::info("Ads", "HandleAdClosed event received");
}
void AdsPluginScript::HandleAdLeftApplication() {
    log::info("Ads", "HandleAdLeftApplication event received");
}

void AdsPluginScript::HandleRectangleAdLoaded() {
    // The text matches the plain banner's, so the log alone does not tell which of the two loaded.
    log::info("Ads", "HandleAdLoaded event received");
    isRectangleLoaded = true;
}
void AdsPluginScript::HandleRectangleAdClosed() {
    log::info("Ads", "HandleAdClosed event received");  // a rectangle is not requested again
}

void AdsPluginScript::HandleInterstitialLoaded() {
    log::info("Ads", "HandleInterstitialLoaded event received");
}
void AdsPluginScript::HandleInterstitialFailedToLoad(const std::string& message) {
    RequestInterstitial();
    log::info("Ads", "HandleInterstitialFailedToLoad event received with message: {}", message);
}
void AdsPluginScript::HandleInterstitialOpened() {
    log::info("Ads", "HandleInterstitialOpened event received");
}
void AdsPluginScript::HandleInterstitialClosed() {
    // An interstitial can be shown only once, so the next one starts loading as soon as this one
    // closes.
    RequestInterstitial();
    log::info("Ads", "HandleInterstitialClosed event received");
}
void AdsPluginScript::HandleInterstitialLeftApplication() {
    log::info("Ads", "HandleInterstitialLeftApplication event received");
}

void AdsPluginScript::HandleRewardedAdLoaded() {
    log::info("Ads", "HandleRewardedAdLoaded event received");
}
// Not retried here, unlike an interstitial; the next ShowRewardedAd that finds no video ready
// starts a new load.
void AdsPluginScript::HandleRewardedAdFailedToLoad(const std::string& message) {
    log::info("Ads", "HandleRewardedAdFailedToLoad event received with message: {}", message);
}
void AdsPluginScript::HandleRewardedAdOpening() {
    log::info("Ads", "HandleRewardedAdOpening event received");
}
void AdsPluginScript::HandleRewardedAdFailedToShow(const std::string& message) {
    // The video that could not be shown is given up and another is loaded in its place.
    CreateAndLoadRewardedAd();
    log::info("Ads", "HandleRewardedAdFailedToShow event received with message: {}", message);
}
void AdsPluginScript::HandleUserEarnedReward(const platform::Reward& reward) {
    log::info("Ads", "HandleRewardedAdRewarded event received for {} {}", reward.amount,
              reward.type);
    // Run on the reward event and not on closing, so a video closed before the reward is earned
    // does not trigger it. The amount and type go only to the log: what the player receives is up
    // to the callback, which may be unset.
    if (onRewardedAdComplete) onRewardedAdComplete();
}
void AdsPluginScript::HandleRewardedAdClosed() {
    // Closing requests the next video whether or not a reward was earned.
    CreateAndLoadRewardedAd();
    log::info("Ads", "HandleRewardedAdClosed event received");
}

// Lets game code ask for an interstitial without knowing whether a facade exists. With one, the
// request is counted even if no ad is ready; without one, it is logged and dropped, not kept for
// later.
void requestInterstitial() {
    if (auto* facade = AdsPluginScript::instance.get()) {
        facade->ShowInterstitial();
        return;
    }
    log::warn("Ads", "No ads facade loaded; interstitial request dropped");
}

}  // namespace game
