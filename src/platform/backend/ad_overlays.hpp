#pragma once
// Where our house ads appear and what a tap on them does. Banners keep the SDK's sizes in window
// pixels, whatever the window: the top banner 320 x 50 in the top right corner, the medium
// rectangle 300 x 250 at the anchor its caller chose, flush with the screen's edges. Full-screen
// ads cover everything below the native dialogs, with a close button; a rewarded video counts
// down before it pays, and closing it early pays nothing. A tap on a banner, or on a full-screen
// ad's OPEN button, opens the ad's link outside the game.
//
// The layout is kept on the 1280x720 reference canvas, as widgets and touches are; the desktop
// draws it (drawList) and routes pointers through it before the widgets.

#include <glm/glm.hpp>

#include <optional>
#include <vector>

#include "platform/services/local_ads_sdk.hpp"
#include "platform/ui/gui.hpp"

namespace platform::backend {

/// A canvas rect: x, y of the top left corner, width, height (reference pixels).
using CanvasBox = glm::vec4;

struct AdLayout {
    std::optional<CanvasBox> banner;
    std::optional<CanvasBox> rectangle;
    std::optional<AdKind> fullScreen;     // which full-screen ad is up
    CanvasBox closeButton{0.0f};          // only with a full-screen ad
    std::optional<CanvasBox> openButton;  // a full-screen ad with a link: what opens it
    int rewardSecondsLeft = 0;            // above 0 while a rewarded video still runs
    // What each of them shows.
    std::optional<AdOnScreen> bannerAd, rectangleAd, fullScreenAd;
};

class AdOverlays {
  public:
    static constexpr double kRewardedSeconds = 5.0;

    /// Follows what the SDK shows now (`now`: real seconds) in a window of `windowSize` pixels.
    /// Null: no overlays.
    void update(const LocalAdsSdk* ads, double now, glm::vec2 windowSize);
    const AdLayout& layout() const { return layout_; }
    /// What to draw over the game, bottom first.
    std::vector<gui::Command> drawList() const;

    /// True when a pointer going down at this canvas point lands on an ad (the game does not
    /// see it). A full-screen ad takes every pointer.
    bool takesPointer(glm::vec2 canvasPoint) const;
    /// A pointer taken by an ad came up here: on the close button it closes the full-screen ad
    /// (a rewarded one pays only once its countdown is over); on a banner or the OPEN button it
    /// is a tap on the ad. True when it did either.
    bool release(glm::vec2 canvasPoint, LocalAdsSdk& ads);

  private:
    AdLayout layout_;
    std::optional<AdKind> shown_;
    double shownSince_ = 0.0;
    double now_ = 0.0;
};

/// Where a banner of `size` (window pixels) anchored at `anchor` stands on the canvas of a window
/// of `windowSize` pixels.
CanvasBox bannerBox(ScreenAnchor anchor, AdSize size, glm::vec2 windowSize);

}  // namespace platform::backend
