/*
 * Device events become Input's state and the presses and releases of widgets. Keys and buttons act
 * during the event call itself, while pointers, stick, pad buttons and tilt are kept here until
 * publish or finishPump writes them to Input. What a pointer went down on is settled at that
 * moment and decides who gets its release. The overlays of ads and services are brought up to date
 * before they are tested, and window points are scaled to the canvas for hit tests. finishPump
 * must follow the frame's last publish, because it alone moves the touch phases on.
 */
#include "platform/backend/device_input.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/backend/widget_walk.hpp"
#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/services/local_ads_sdk.hpp"
#include "platform/services/outside_services.hpp"

namespace platform::backend {

namespace {

/// The top button under a canvas point. An image drawn over a button (and visible) hides it,
/// unless the image is part of that button; labels never do.
Button* buttonAt(Engine& engine, glm::vec2 canvasPoint) {
    // Each later match replaces the earlier one, so the result depends on the walk reaching the
    // topmost widget last.
    const Button* hit = nullptr;
    walkWidgets(engine, [&](const WidgetVisit& v) {
        if (!v.widget.contains(canvasPoint)) return;
        if (auto* b = dynamic_cast<const Button*>(&v.widget)) {
            hit = b;
        } else if (auto* image = dynamic_cast<const Image*>(&v.widget)) {
            // The two alphas multiply: 0.5 under 0.01 gives 0.005, too faint to hide anything.
            // Otherwise insideButton replaces the hit, which keeps a button found through its own
            // image.
            if (image->color.a * v.alpha > 0.01f) hit = v.insideButton;
        }
    });
    return const_cast<Button*>(hit);  // the walk hands out const views of the scene's own objects
}

}  // namespace

// writePad compares these texts with the names in the bindings, so changing one here breaks the
// bindings that use it.
const char* padButtonName(PadButton button) {
    switch (button) {
        case PadButton::A:
            return "a";
        case PadButton::B:
            return "b";
        case PadButton::X:
            return "x";
        case PadButton::Y:
            return "y";
        case PadButton::LeftShoulder:
            return "lb";
        case PadButton::RightShoulder:
            return "rb";
        case PadButton::DpadLeft:
            return "dpleft";
        case PadButton::DpadRight:
            return "dpright";
        case PadButton::DpadUp:
            return "dpup";
        case PadButton::DpadDown:
            return "dpdown";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

DeviceInput::DeviceInput(Engine& engine)
    : engine_(engine),
      windowSize_(glm::max(glm::vec2(engine.app().screenWidth, engine.app().screenHeight),
                           glm::vec2(1.0f))) {}

// Each side is kept at 1 or more because toCanvas divides by it: a size of (0, 720) is stored as
// (1, 720). The constructor applies the same floor.
void DeviceInput::setWindowSize(glm::ivec2 size) {
    windowSize_ = glm::max(glm::vec2(size), glm::vec2(1.0f));
    engine_.app().screenWidth = static_cast<int>(windowSize_.x);
    engine_.app().screenHeight = static_cast<int>(windowSize_.y);
}

// The cast gives null when the engine runs another ads SDK, and update is told so.
const AdOverlays& DeviceInput::followAds() {
    ads_.update(dynamic_cast<const LocalAdsSdk*>(&engine_.ads()), engine_.time().unscaledTime(),
                windowSize_);
    return ads_;
}

const ServiceOverlays& DeviceInput::followServices() {
    services_.update(dynamic_cast<OutsideServices*>(engine_.services()));
    return services_;
}

// The first match in the order of the ads and their registered objects wins, with no regard to
// drawing order. Objects that are gone, inactive or without a widget are passed over, and `p` is
// written only on success.
bool DeviceInput::nativeAdAt(glm::vec2 canvas, Pointer& p) {
    const auto* sdk = dynamic_cast<const LocalAdsSdk*>(&engine_.ads());
    if (!sdk) return false;
    for (const auto& ad : sdk->nativeAds())
        for (const Ref<GameObject>& o : ad->registeredObjects()) {
            GameObject* object = o.get();
            const Widget* widget = object ? object->getComponent<Widget>() : nullptr;
            if (!widget || !object->activeInHierarchy() || !widget->contains(canvas)) continue;
            // Held weakly: a finger resting on the ad does not keep it alive.
            p.nativeAd = ad;
            p.nativeAdObject = o;
            return true;
        }
    return false;
}

// Each axis is scaled on its own and the origin stays top left: (640, 360) in a 1280 by 720 window
// is the middle of the reference canvas.
glm::vec2 DeviceInput::toCanvas(glm::vec2 window) const {
    return window / windowSize_ * kReferenceCanvas;
}

// Gives the smallest number from 1 up that is not in use, so 1 and 3 taken gives 2; 0 belongs to
// the mouse. Pointers that ended but are not dropped yet still count, so two touches never share a
// number.
int DeviceInput::freeFingerId() const {
    for (int id = 1;; ++id) {
        const bool used = std::any_of(pointers_.begin(), pointers_.end(),
                                      [&](const auto& p) { return p.second.fingerId == id; });
        if (!used) return id;
    }
}

// --- keys -------------------------------------------------------------------------------------

void DeviceInput::key(const std::string& name, bool down) {
    if (name.empty()) return;
    Input& input = engine_.input();
    std::string game;
    if (down && followServices().modal()) return;  // the dialog has the keyboard
    if (down) {
        // Noted under the physical name, before the bindings translate it.
        input.noteRawKeyDown(name);
        game = input.mapping().gameKeyOf(name);
        // Stored even when the key has no binding: the empty name then makes its "up" do nothing,
        // whatever it is bound to by then.
        heldKeys_[name] = game;
    } else if (auto it = heldKeys_.find(name); it != heldKeys_.end()) {
        // Up under the name it went down under: a binding changed while the key was held must
        // not leave the old name held for good.
        game = it->second;
        heldKeys_.erase(it);
    } else {
        // No "down" is on record, for instance because a dialog swallowed it or the focus was lost
        // meanwhile, so the current binding decides.
        game = input.mapping().gameKeyOf(name);
    }
    if (!game.empty()) input.setKey(game, down);
}

void DeviceInput::focusLost() {
    // Released under the names stored at "down", so this must come before the map is cleared.
    for (const auto& [physical, game] : heldKeys_)
        if (!game.empty()) engine_.input().setKey(game, false);
    heldKeys_.clear();
}

// --- pointers ---------------------------------------------------------------------------------

void DeviceInput::pointerDown(PointerId pointer, glm::vec2 position) {
    if (auto it = pointers_.find(pointer); it != pointers_.end() && !it->second.ended)
        pointerUp(pointer, it->second.position);  // a lost "up": finish the old press first
    // An ended pointer stays in the map until finishPump. Erasing it here, before freeFingerId
    // runs, makes its number available to the new press.
    if (auto it = pointers_.find(pointer); it != pointers_.end()) pointers_.erase(it);
    Pointer p;
    p.fingerId = pointer == kMouse ? 0 : freeFingerId();
    p.position = p.reported = position;
    const glm::vec2 canvas = toCanvas(position);
    // The first taker ends the chain, so a button beneath a dialog or an ad is not pressed. A
    // point that hits nothing stays with Taker::Game and is still reported as a touch.
    if (followServices().takesPointer(canvas)) {
        p.takenBy = Taker::Services;
    } else if (followAds().takesPointer(canvas)) {
        p.takenBy = Taker::Ad;
    } else if (nativeAdAt(canvas, p)) {
        p.takenBy = Taker::NativeAd;
    } else if (Button* b = buttonAt(engine_, canvas)) {
        // A Ref rather than a raw pointer, because the button may be destroyed before the pointer
        // comes up.
        p.pressed = Ref<Button>(b);
        b->press();
    }
    pointers_[pointer] = p;
}

void DeviceInput::pointerMoved(PointerId pointer, glm::vec2 position) {
    // A mouse moving with no button down has no entry and is ignored. `reported` is left alone so
    // the next touch can tell how far the pointer went.
    auto it = pointers_.find(pointer);
    if (it != pointers_.end() && !it->second.ended) it->second.position = position;
}

void DeviceInput::pointerUp(PointerId pointer, glm::vec2 position) {
    auto it = pointers_.find(pointer);
    // A second "up", or one with no "down", does nothing. The entry is marked ended, not erased,
    // because publishTouches still has to report it.
    if (it == pointers_.end() || it->second.ended) return;
    Pointer& p = it->second;
    p.position = position;
    p.ended = true;
    const glm::vec2 canvas = toCanvas(position);
    if (p.takenBy != Taker::Game) {
        releaseTaken(p, canvas);
        return;
    }
    releasePress(p, canvas);
}

void DeviceInput::releaseTaken(Pointer& p, glm::vec2 canvas) {
    switch (p.takenBy) {
        case Taker::Services:
            // Refreshed so that the release is tested against what is on screen now, not at the
            // press.
            followServices();
            services_.release(canvas, dynamic_cast<OutsideServices*>(engine_.services()));
            return;
        case Taker::Ad:
            if (auto* ads = dynamic_cast<LocalAdsSdk*>(&engine_.ads())) {
                followAds();
                ads_.release(canvas, *ads);
            }
            return;
        case Taker::NativeAd: {
            // A tap: down and up on the same widget of the ad.
            const auto ad = p.nativeAd.lock();
            // The ad or its object may have gone since the press; the tap then counts for nothing.
            GameObject* object = p.nativeAdObject.get();
            const Widget* widget = object ? object->getComponent<Widget>() : nullptr;
            if (ad && widget && widget->contains(canvas)) ad->click();
            return;
        }
        // pointerUp sends these to releasePress, so nothing is left to do here.
        case Taker::Game:
            return;
    }
}

void DeviceInput::releasePress(Pointer& p, glm::vec2 canvas) {
    Button* b = p.pressed.get();
    // Together with `ended`, already set by pointerUp, this makes holds() false for this pointer
    // by the time the button's handlers run.
    p.pressed.reset();
    if (!b) return;
    if (b->contains(canvas) && b->interactable && b->isActiveAndEnabled()) {
        b->release();
    } else {
        // The finger slid off, or the button went away under it (the riding controls hide at
        // the finish and behind the pause menu): no click, but the press it started must end.
        b->onRelease.invoke();
    }
}

// --- pad and tilt -----------------------------------------------------------------------------

void DeviceInput::padStick(glm::vec2 stick) {
    // Clamped per axis, so a full diagonal of (1, 1) keeps its length.
    stick_ = glm::clamp(stick, glm::vec2(-1.0f), glm::vec2(1.0f));
}

void DeviceInput::padButton(PadButton button, bool down) {
    if (down && followServices().modal()) return;  // as the keys: the dialog has the devices
    // The set still lacks a newly pressed button at this point, so a repeated "down" is not noted
    // twice.
    if (down && !padButtons_.count(button))
        engine_.input().noteRawPadButtonDown(padButtonName(button));
    if (down)
        padButtons_.insert(button);
    else
        padButtons_.erase(button);
}

void DeviceInput::padRemoved() {
    // Input sees the change at the next writePad, not here.
    stick_ = glm::vec2(0.0f);
    padButtons_.clear();
}

void DeviceInput::accelerometer(glm::vec3 g) {
    accelerometer_ = g;
    // Nothing sets this back, so from the first sample on Q and E no longer tilt.
    haveAccelerometer_ = true;
}

void DeviceInput::writePad() {
    Input& input = engine_.input();
    auto held = [&](PadButton b) { return padButtons_.count(b) > 0; };
    auto works = [&](PadControl control) {
        // Compared by name because the bindings store button names, not PadButton values.
        const std::string name = input.mapping().padButtonOf(control);
        return std::any_of(padButtons_.begin(), padButtons_.end(),
                           [&](PadButton b) { return name == padButtonName(b); });
    };
    float h = stick_.x, v = stick_.y;
    // Buttons override the stick: a stick at 0.4 with lean back held gives -1. With both leans
    // held, forward wins as the later line.
    if (works(PadControl::LeanBack)) h = -1.0f;
    if (works(PadControl::LeanForward)) h = 1.0f;
    // Up and down on the pad are read directly and do not go through the bindings.
    if (held(PadButton::DpadUp)) v = 1.0f;
    if (held(PadButton::DpadDown)) v = -1.0f;
    input.setAxis("Horizontal", h);
    input.setAxis("Vertical", v);
    input.setJoystickButton(2, works(PadControl::Throttle));
    input.setJoystickButton(1, works(PadControl::Brake));
}

void DeviceInput::writeTilt() {
    const float sensitivity = engine_.input().mapping().tiltSensitivity;
    if (haveAccelerometer_) {
        glm::vec3 g = accelerometer_;
        // Sensitivity scales sideways tilt alone; y and z pass as measured. At a sensitivity of 3,
        // an x of 0.4 becomes 1.2 and is cut to 1.
        g.x = std::clamp(g.x * sensitivity, -1.0f, 1.0f);
        engine_.input().setAcceleration(g);
        return;
    }
    // The keys that work the tilt are those held under the names "q" and "e".
    auto heldAs = [&](const char* game) {
        // Matches the stored game names, so another key bound to "q" tilts just the same.
        return std::any_of(heldKeys_.begin(), heldKeys_.end(),
                           [&](const auto& k) { return k.second == game; });
    };
    float x = 0.0f;
    if (heldAs("q")) x -= kTilt;
    if (heldAs("e")) x += kTilt;
    // The clamp also keeps the root below from getting a negative number. With sensitivity 1, E
    // alone gives x 0.3 and y about -0.954, a vector of length 1; both keys cancel to (0, -1).
    x = std::clamp(x * sensitivity, -1.0f, 1.0f);
    engine_.input().setAcceleration({x, -std::sqrt(1.0f - x * x), 0.0f});
}

// --- the frame's input ------------------------------------------------------------------------

void DeviceInput::publish() {
    // False keeps the frame open, so this can run after each event without using up a phase.
    publishTouches(false);
    writePad();
    writeTilt();
}

void DeviceInput::finishPump() {
    publishTouches(true);
    writePad();
    writeTilt();
}

void DeviceInput::publishTouches(bool closeFrame) {
    std::vector<Touch> touches;
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        Pointer& p = it->second;
        // Touches have their origin at the bottom left: in a window 720 high, y 100 becomes 620.
        // The previous position is flipped too, so the delta points the right way.
        const glm::vec2 screen{p.position.x, windowSize_.y - p.position.y};
        const glm::vec2 before{p.reported.x, windowSize_.y - p.reported.y};
        Touch t{.fingerId = p.fingerId, .position = screen, .deltaPosition = screen - before};
        bool drop = false;
        // Tested before `ended`, so a tap that goes down and up within one frame is reported as
        // Began first.
        if (p.began) {
            t.phase = TouchPhase::Began;
            t.deltaPosition = glm::vec2(0.0f);
            // A tap that ended already reports Ended next frame.
            if (closeFrame) p.began = false;
        } else if (p.ended) {
            t.phase = TouchPhase::Ended;
            drop = closeFrame;
        } else {
            // `reported` dates from the last closed frame, so a pointer that moved stays Moved
            // through the frame's later publishes, unless it returns to that spot.
            t.phase = p.position != p.reported ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        // Within the frame the phases stay those of the frame: its updates see each once.
        if (closeFrame) p.reported = p.position;
        // Pointers taken by an overlay or ad go through the same phases and are dropped the same
        // way, but the game does not see them.
        if (p.takenBy == Taker::Game) touches.push_back(t);
        it = drop ? pointers_.erase(it) : std::next(it);
    }
    // The map is ordered by device pointer id, which need not follow the finger numbers handed out
    // by freeFingerId.
    std::sort(touches.begin(), touches.end(),
              [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
    engine_.input().setTouches(std::move(touches));
}

// Ended pointers are skipped because they linger in the map until their last touch is reported.
bool DeviceInput::holds(const Button& button) const {
    return std::any_of(pointers_.begin(), pointers_.end(), [&](const auto& p) {
        return !p.second.ended && p.second.pressed.handle() == button.handle();
    });
}

}  // namespace platform::backend
