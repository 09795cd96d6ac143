#pragma once
// Where our house ads appear on the reference canvas, and what a tap on them does: a banner at
// the bottom centre, the medium rectangle at its anchor, and full-screen ads over everything
// with a close button. A rewarded video counts down before it pays; closing it early pays
// nothing. The desktop draws this layout and routes pointers through it before the widgets.

#include <glm/glm.hpp>

#include <optional>

#include "platform/services/ads_sdk.hpp"

namespace platform {
class LocalAdsSdk;
}

namespace platform::backend {

/// A canvas rect: x, y of the top left corner, width, height (reference pixels).
using CanvasBox = glm::vec4;

struct AdLayout {
    std::optional<CanvasBox> banner;
    std::optional<CanvasBox> rectangle;
    std::optional<AdKind> fullScreen;  // which full-screen ad is up
    CanvasBox closeButton{0.0f};       // only with a full-screen ad
    int rewardSecondsLeft = 0;         // above 0 while a rewarded video still runs
};

class AdOverlays {
  public:
    static constexpr double kRewardedSeconds = 5.0;
    static constexpr glm::vec2 kBannerSize{468.0f, 60.0f};
    static constexpr glm::vec2 kRectangleSize{300.0f, 250.0f};

    /// Follows what the SDK shows now (`now`: real seconds). Null: no overlays.
    void update(const LocalAdsSdk* ads, double now);
    const AdLayout& layout() const { return layout_; }

    /// True when a pointer going down at this canvas point lands on an ad (the game does not
    /// see it). A full-screen ad takes every pointer.
    bool takesPointer(glm::vec2 canvasPoint) const;
    /// A pointer taken by an ad came up here: a tap on the close button closes the full-screen
    /// ad (a rewarded one pays only once its countdown is over). True when it closed one.
    bool release(glm::vec2 canvasPoint, LocalAdsSdk& ads);

  private:
    AdLayout layout_;
    std::optional<AdKind> shown_;
    double shownSince_ = 0.0;
    double now_ = 0.0;
};

/// The medium rectangle's place for an anchor.
CanvasBox rectangleAt(ScreenAnchor anchor);

}  // namespace platform::backend
