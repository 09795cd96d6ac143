#include "platform/services/local_ads_sdk.hpp"

#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"

namespace platform {

LocalAdsSdk::LocalAdsSdk(LocalAdsSettings s) : settings(s), rng_(s.seed ? s.seed : 1) {}

LocalAdsSdk::Slot& LocalAdsSdk::slot(AdKind kind) {
    switch (kind) {
        case AdKind::Banner:
            return banner_;
        case AdKind::Rectangle:
            return rectangle_;
        case AdKind::Interstitial:
            return interstitial_;
        case AdKind::Rewarded:
            return rewarded_;
        case AdKind::SecondNetwork:
            return second_;
    }
    return banner_;
}

bool LocalAdsSdk::fills() {
    // xorshift32: cheap and the same on every machine.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<double>(rng_ % 10000) / 10000.0 < settings.fillRate;
}

void LocalAdsSdk::request(AdKind kind) {
    Slot& s = slot(kind);
    s.loaded = false;
    s.loading = true;
    s.readyAt = now_ + settings.loadDelaySeconds;
    ++s.generation;
}

void LocalAdsSdk::emit(AdKind kind, AdEvent::Type type, std::string detail) {
    if (!listener_) return;
    AdEvent event{kind, type, std::move(detail)};
    // Events reach the game between frames, on its own loop, never from inside a call.
    if (Engine::exists())
        engine().serviceEvents().post([listener = listener_, event] { listener(event); },
                                      "ads SDK");
    else
        listener_(event);
}

void LocalAdsSdk::update(double unscaledTime) {
    now_ = unscaledTime;
    if (settings.closeUnseen) closeShownAd(false);
    for (AdKind kind : {AdKind::Banner, AdKind::Rectangle, AdKind::Interstitial, AdKind::Rewarded,
                        AdKind::SecondNetwork}) {
        Slot& s = slot(kind);
        if (!s.loading || now_ < s.readyAt) continue;
        s.loading = false;
        if (fills()) {
            s.loaded = true;
            emit(kind, AdEvent::Type::Loaded);
        } else {
            emit(kind, AdEvent::Type::FailedToLoad, "No fill");
        }
    }
}

void LocalAdsSdk::loadBanner() {
    request(AdKind::Banner);
}
void LocalAdsSdk::showBanner() {
    bannerWanted_ = true;
}
void LocalAdsSdk::hideBanner() {
    bannerWanted_ = false;
}

void LocalAdsSdk::loadRectangle(ScreenAnchor anchor) {
    rectangleAnchor_ = anchor;
    request(AdKind::Rectangle);
}
void LocalAdsSdk::showRectangle() {
    rectangleWanted_ = true;
}
void LocalAdsSdk::destroyRectangle() {
    rectangle_ = Slot{.generation = rectangle_.generation + 1};
    rectangleWanted_ = false;
}

void LocalAdsSdk::loadInterstitial() {
    request(AdKind::Interstitial);
}

void LocalAdsSdk::showFullScreen(AdKind kind) {
    Slot& s = slot(kind);
    if (!s.loaded || fullScreen_) return;
    s.loaded = false;  // an interstitial or video shows once
    fullScreen_ = kind;
    ++shown_[static_cast<int>(kind)];
    emit(kind, AdEvent::Type::Opened);
}

void LocalAdsSdk::showInterstitial() {
    showFullScreen(AdKind::Interstitial);
}
void LocalAdsSdk::destroyInterstitial() {
    interstitial_ = Slot{.generation = interstitial_.generation + 1};
}
void LocalAdsSdk::loadRewarded() {
    request(AdKind::Rewarded);
}
void LocalAdsSdk::showRewarded() {
    showFullScreen(AdKind::Rewarded);
}
void LocalAdsSdk::cacheSecondNetworkInterstitial() {
    request(AdKind::SecondNetwork);
}
void LocalAdsSdk::showSecondNetworkInterstitial() {
    showFullScreen(AdKind::SecondNetwork);
}

void LocalAdsSdk::closeShownAd(bool watchedToTheEnd) {
    if (!fullScreen_) return;
    AdKind kind = *fullScreen_;
    fullScreen_.reset();
    if (kind == AdKind::Rewarded && watchedToTheEnd) emit(kind, AdEvent::Type::Rewarded, "coins");
    emit(kind, AdEvent::Type::Closed);
}

}  // namespace platform
