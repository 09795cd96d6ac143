/*
 * Places ads over the game on the reference canvas, draws them and turns taps on them into calls
 * to the ads SDK. AdOverlays::update() must run first: it rebuilds layout_ from what the SDK
 * shows, and drawList(), takesPointer() and release() then work from that layout, so what is drawn
 * and what can be tapped share the same rectangles. Only the kind of the full-screen ad and its
 * start time carry over between updates, for the reward countdown. Nothing here paints; drawList()
 * returns commands in back-to-front order.
 */
#include "platform/backend/ad_overlays.hpp"

#include <cmath>
#include <string>

#include "platform/ui/widgets.hpp"

namespace platform::backend {

namespace {

const glm::vec4 kAdFill{0.98f, 0.80f, 0.18f, 1.00f};
const glm::vec4 kAdInk{0.10f, 0.08f, 0.05f, 1.00f};
const glm::vec4 kAdCover{0.03f, 0.03f, 0.06f, 0.96f};
// The tag reverses the ad's colours, yellow on dark, so it stands out from the yellow fill it sits
// on.
const glm::vec4 kTagFill{0.10f, 0.08f, 0.05f, 0.85f};
const glm::vec4 kTagInk{0.98f, 0.80f, 0.18f, 1.00f};

// All four edges count as inside, so a point where two boxes touch belongs to both and the
// caller's order of tests decides.
bool inside(CanvasBox r, glm::vec2 p) {
    return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.z && p.y <= r.y + r.w;
}

gui::Command box(CanvasBox r, glm::vec4 color) {
    return {.kind = gui::Command::Kind::Box, .rect = r, .text = {}, .color = color};
}

gui::Command label(CanvasBox r, std::string text, float size, glm::vec4 color) {
    return {.kind = gui::Command::Kind::Label,
            .rect = r,
            .text = std::move(text),
            .color = color,
            .fontSize = size};
}

/// `text` broken at spaces into lines of at most `perLine` characters (a longer word keeps its
/// own line): the medium rectangle is too narrow for a house ad's lines in one piece.
std::string wrapped(const std::string& text, std::size_t perLine) {
    std::string out, line;
    std::size_t from = 0;
    // `<=` lets the loop take a last empty word when the text is empty or ends in a space; `from`
    // then passes the size and the loop ends.
    while (from <= text.size()) {
        std::size_t to = text.find(' ', from);
        if (to == std::string::npos) to = text.size();
        const std::string word = text.substr(from, to - from);
        // The 1 is the joining space. With 20 a line, "Win a brand new bike" is exactly 20 and
        // stays whole; a following "today" would make 26 and starts a new line. An empty line
        // takes its word whatever the length, so no blank line comes before a long word.
        if (!line.empty() && line.size() + 1 + word.size() > perLine) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        from = to + 1;
    }
    return out + line;
}

/// The small tag in an ad's top left corner: "Test Ad" for a test device, "Ad" otherwise.
/// `scale` shrinks it for a banner, whose text would otherwise run under it.
void tag(std::vector<gui::Command>& out, CanvasBox r, bool testAd, float scale = 1.0f) {
    // Only the corner of `r` is used; its width and height may be zero, as for the full-screen ad.
    const CanvasBox t{r.x, r.y, (testAd ? 70.0f : 32.0f) * scale, 18.0f * scale};
    out.push_back(box(t, kTagFill));
    out.push_back(label(t, testAd ? "Test Ad" : "Ad", 13.0f * scale, kTagInk));
}

// Heights are shares of the box, with capped text sizes. At 50 high the headline starts at 13,
// just under the 12.6 high tag, and the body at 31, with text sizes 17 and 12.
void drawBanner(std::vector<gui::Command>& out, CanvasBox r, const AdOnScreen& ad) {
    out.push_back(box(r, kAdFill));
    // The headline starts below the tag's strip, the body below the headline.
    out.push_back(label({r.x, r.y + r.w * 0.26f, r.z, r.w * 0.36f}, ad.creative.headline,
                        std::min(17.0f, r.w * 0.34f), kAdInk));
    out.push_back(label({r.x, r.y + r.w * 0.62f, r.z, r.w * 0.34f}, ad.creative.body,
                        std::min(12.0f, r.w * 0.24f), kAdInk));
    tag(out, r, ad.testAd, 0.7f);
}

void drawRectangle(std::vector<gui::Command>& out, CanvasBox r, const AdOnScreen& ad) {
    out.push_back(box(r, kAdFill));
    out.push_back(label({r.x + 10, r.y + 30, r.z - 20, r.w * 0.3f},
                        wrapped(ad.creative.headline, 20), 22.0f, kAdInk));
    out.push_back(label({r.x + 10, r.y + 30 + r.w * 0.3f, r.z - 20, r.w * 0.3f},
                        wrapped(ad.creative.body, 28), 16.0f, kAdInk));
    out.push_back(label({r.x, r.y + r.w - 40, r.z, 30}, ad.creative.advertiser, 16.0f, kAdInk));
    tag(out, r, ad.testAd);
}

}  // namespace

CanvasBox bannerBox(ScreenAnchor anchor, AdSize size, glm::vec2 windowSize) {
    // At least one pixel a side, so the division into canvas units below cannot be by zero.
    const glm::vec2 w = glm::max(windowSize, glm::vec2(1.0f));
    const glm::vec2 s{static_cast<float>(size.width), static_cast<float>(size.height)};
    const float left = 0.0f, centreX = (w.x - s.x) * 0.5f, right = w.x - s.x;
    const float top = 0.0f, centreY = (w.y - s.y) * 0.5f, bottom = w.y - s.y;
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
    // Window pixels to the canvas, which the window stretches.
    const glm::vec2 k = kReferenceCanvas / w;
    // The size is scaled along with the position, so the ad keeps its window pixels once the
    // canvas is stretched. A 320x50 ad at the top right of a 2560x1440 window stands at x 2240
    // there, which gives {1120, 0, 160, 25} on the canvas.
    return {p.x * k.x, p.y * k.y, s.x * k.x, s.y * k.y};
}

void AdOverlays::update(const LocalAdsSdk* ads, double now, glm::vec2 windowSize) {
    now_ = now;
    // Starting from an empty layout drops the boxes of ads that have gone.
    layout_ = {};
    if (!ads) {
        // Forgetting the kind makes the next full-screen ad start a new countdown.
        shown_.reset();
        return;
    }
    // The box is set only together with its ad, which lets drawList() dereference the ad after
    // testing the box alone.
    if ((layout_.bannerAd = ads->bannerOnScreen()))
        layout_.banner = bannerBox(layout_.bannerAd->anchor, layout_.bannerAd->size, windowSize);
    if ((layout_.rectangleAd = ads->rectangleOnScreen()))
        layout_.rectangle =
            bannerBox(layout_.rectangleAd->anchor, layout_.rectangleAd->size, windowSize);
    const std::optional<AdKind> full = ads->fullScreenAd();
    // The clock starts when the kind changes and is left alone on later updates, or the countdown
    // would never advance.
    if (full != shown_) {
        shown_ = full;
        shownSince_ = now;
    }
    if (!full) return;
    layout_.fullScreen = full;
    layout_.fullScreenAd = ads->fullScreenOnScreen();
    layout_.closeButton = {kReferenceCanvas.x - 96.0f, 24.0f, 72.0f, 72.0f};
    if (layout_.fullScreenAd && !layout_.fullScreenAd->creative.link.empty())
        layout_.openButton = CanvasBox{540.0f, 520.0f, 200.0f, 70.0f};
    if (*full == AdKind::Rewarded) {
        const double left = kRewardedSeconds - (now - shownSince_);
        // Rounded up, so 0 appears only when the time is over: 1.2 s in, 3.8 s are left and 4 is
        // shown.
        layout_.rewardSecondsLeft = left > 0.0 ? static_cast<int>(std::ceil(left)) : 0;
    }
}

std::vector<gui::Command> AdOverlays::drawList() const {
    std::vector<gui::Command> out;
    // Banners come first so that a full-screen ad's cover hides them.
    if (layout_.banner) drawBanner(out, *layout_.banner, *layout_.bannerAd);
    if (layout_.rectangle) drawRectangle(out, *layout_.rectangle, *layout_.rectangleAd);
    if (!layout_.fullScreen || !layout_.fullScreenAd) return out;
    const AdOnScreen& ad = *layout_.fullScreenAd;
    const CanvasBox all{0.0f, 0.0f, kReferenceCanvas.x, kReferenceCanvas.y};
    out.push_back(box(all, kAdCover));
    out.push_back(label({0, 180, kReferenceCanvas.x, 140}, ad.creative.headline, 80.0f, kAdFill));
    out.push_back(label({0, 330, kReferenceCanvas.x, 60}, ad.creative.body, 34.0f, glm::vec4(1)));
    std::string line = ad.creative.advertiser;
    if (*layout_.fullScreen == AdKind::Rewarded)
        line = layout_.rewardSecondsLeft > 0
                   ? "Reward in " + std::to_string(layout_.rewardSecondsLeft) + " s"
                   : "Reward earned - close to collect";
    out.push_back(label({0, 420, kReferenceCanvas.x, 60}, line, 30.0f, glm::vec4(1)));
    tag(out, {24, 24, 0, 0}, ad.testAd);
    if (layout_.openButton)
        out.push_back({.kind = gui::Command::Kind::Button,
                       .rect = *layout_.openButton,
                       .text = "OPEN",
                       .color = glm::vec4(1.0f),
                       .fontSize = 32.0f});
    // The buttons are only pictures here; release() tests taps against the same rectangles.
    out.push_back({.kind = gui::Command::Kind::Button,
                   .rect = layout_.closeButton,
                   .text = "X",
                   .color = glm::vec4(1.0f),
                   .fontSize = 44.0f});
    return out;
}

bool AdOverlays::takesPointer(glm::vec2 p) const {
    if (layout_.fullScreen) return true;
    return (layout_.banner && inside(*layout_.banner, p)) ||
           (layout_.rectangle && inside(*layout_.rectangle, p));
}

bool AdOverlays::release(glm::vec2 p, LocalAdsSdk& ads) {
    if (layout_.fullScreen) {
        if (inside(layout_.closeButton, p)) {
            // Ads other than rewarded ones always count as watched. A rewarded one is timed up to
            // the last update(), not to the tap itself: at 4.9 s it is closed as unwatched, at 5.0
            // s as watched.
            const bool watched =
                *layout_.fullScreen != AdKind::Rewarded || now_ - shownSince_ >= kRewardedSeconds;
            ads.closeShownAd(watched);
        } else if (layout_.openButton && inside(*layout_.openButton, p)) {
            ads.clickShownAd();
        }
        // True even when the tap missed both buttons, and the banners underneath are not tried.
        return true;
    }
    // The banner is tested before the rectangle, so it gets the tap where the two overlap.
    if (layout_.banner && inside(*layout_.banner, p)) {
        ads.clickBanner(AdKind::Banner);
        return true;
    }
    if (layout_.rectangle && inside(*layout_.rectangle, p)) {
        ads.clickBanner(AdKind::Rectangle);
        return true;
    }
    return false;
}

}  // namespace platform::backend
