#include "platform/backend/ad_overlays.hpp"

#include <cmath>

#include "platform/services/local_ads_sdk.hpp"
#include "platform/ui/widgets.hpp"

namespace platform::backend {

namespace {

constexpr float kMargin = 10.0f;

bool inside(CanvasBox r, glm::vec2 p) {
    return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.z && p.y <= r.y + r.w;
}

}  // namespace

CanvasBox rectangleAt(ScreenAnchor anchor) {
    const glm::vec2 s = AdOverlays::kRectangleSize;
    const glm::vec2 c = kReferenceCanvas;
    const float left = kMargin, centreX = (c.x - s.x) * 0.5f, right = c.x - s.x - kMargin;
    const float top = kMargin, centreY = (c.y - s.y) * 0.5f, bottom = c.y - s.y - kMargin;
    glm::vec2 p{centreX, centreY};
    switch (anchor) {
        case ScreenAnchor::Top:
            p = {centreX, top};
            break;
        case ScreenAnchor::Bottom:
            p = {centreX, bottom};
            break;
        case ScreenAnchor::TopLeft:
            p = {left, top};
            break;
        case ScreenAnchor::TopRight:
            p = {right, top};
            break;
        case ScreenAnchor::BottomLeft:
            p = {left, bottom};
            break;
        case ScreenAnchor::BottomRight:
            p = {right, bottom};
            break;
        case ScreenAnchor::Center:
            break;
    }
    return {p.x, p.y, s.x, s.y};
}

void AdOverlays::update(const LocalAdsSdk* ads, double now) {
    now_ = now;
    layout_ = {};
    if (!ads) {
        shown_.reset();
        return;
    }
    if (ads->bannerVisible()) {
        const glm::vec2 s = kBannerSize;
        layout_.banner = CanvasBox{(kReferenceCanvas.x - s.x) * 0.5f,
                                   kReferenceCanvas.y - s.y - kMargin, s.x, s.y};
    }
    if (ads->rectangleVisible()) layout_.rectangle = rectangleAt(ads->rectangleAnchor());
    const std::optional<AdKind> full = ads->fullScreenAd();
    if (full != shown_) {
        shown_ = full;
        shownSince_ = now;
    }
    if (full) {
        layout_.fullScreen = full;
        layout_.closeButton = {kReferenceCanvas.x - 96.0f, 24.0f, 72.0f, 72.0f};
        if (*full == AdKind::Rewarded) {
            const double left = kRewardedSeconds - (now - shownSince_);
            layout_.rewardSecondsLeft = left > 0.0 ? static_cast<int>(std::ceil(left)) : 0;
        }
    }
}

bool AdOverlays::takesPointer(glm::vec2 p) const {
    if (layout_.fullScreen) return true;
    return (layout_.banner && inside(*layout_.banner, p)) ||
           (layout_.rectangle && inside(*layout_.rectangle, p));
}

bool AdOverlays::release(glm::vec2 p, LocalAdsSdk& ads) {
    if (!layout_.fullScreen || !inside(layout_.closeButton, p)) return false;
    const bool watched =
        *layout_.fullScreen != AdKind::Rewarded || now_ - shownSince_ >= kRewardedSeconds;
    ads.closeShownAd(watched);
    return true;
}

}  // namespace platform::backend
