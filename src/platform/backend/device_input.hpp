#pragma once
// The player's devices as one stream of events, whatever delivers them: the desktop turns SDL's
// events into these calls, and input files (--input) make the very same calls, so a scripted key,
// tilt or tap takes exactly the path a real one takes, in the window and headless alike.
//
// - Keys go to Input by their lower-case names ("left", "a", "escape"), through the player's
//   bindings (Input::mapping): a key comes up under the name it went down under; a lost focus
//   lets go of every key held.
// - Pointers (the mouse as touch 0, fingers as further touches; window units, origin top left)
//   become Input's touches and work the widgets: going down on a Button presses it, coming up
//   over it releases it (and clicks); coming up elsewhere, or after the button was hidden, only
//   releases it, so a held riding button keeps its press while the finger stays on it and never
//   sticks. What lies on top takes pointers first: the services' dialogs and screens, then the
//   ads, then the widgets that show a native ad (a tap on them is a click on the ad).
// - While a native dialog is up it is modal: keys and pad buttons going down do not reach the
//   game (coming up they still do, so nothing stays held), and the engine has the game read idle
//   input (keys held from before, the stick, touches, tilt) until it is answered.
// - The game pad drives the axes "Horizontal" and "Vertical" and the joystick buttons (2
//   throttle, 1 brake), with the buttons the bindings give (A, B and the pad's left and right
//   unless remapped).
// - The accelerometer, once one reports, is the device's tilt; until then the keys Q and E tilt.
//   Either is scaled by the bindings' tilt sensitivity.
//
// A frame: the events as the frame's walk reaches them, each followed by publish() (a fixed step
// reads the pointers, pad and tilt as they stand at it), then finishPump() once the frame's
// events are in, before its updates (Engine::frame, step 3), which closes the frame's touches:
// each phase is seen by one frame's updates. No SDL or GL in here: the headless game uses it as
// it is.

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "platform/backend/ad_overlays.hpp"
#include "platform/backend/service_overlays.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/widgets.hpp"

namespace platform {
class Engine;
}

namespace platform::backend {

/// Which pointer an event is about: kMouse, kScriptedFinger or a touch screen's finger id (never
/// negative).
using PointerId = std::int64_t;

/// The game pad's buttons the game reads.
enum class PadButton {
    A,
    B,
    X,
    Y,
    LeftShoulder,
    RightShoulder,
    DpadLeft,
    DpadRight,
    DpadUp,
    DpadDown
};

/// The name a binding gives a pad button: "a", "b", "x", "y", "lb", "rb", "dpleft", "dpright",
/// "dpup", "dpdown".
const char* padButtonName(PadButton button);

class DeviceInput {
  public:
    static constexpr PointerId kMouse = -1;
    static constexpr PointerId kScriptedFinger = -2;  // an input file's finger
    static constexpr float kTilt = 0.3f;              // acceleration x while Q or E is held

    /// Feeds `engine`'s Input and widgets; the window size starts as the engine's screen size.
    explicit DeviceInput(Engine& engine);

    /// The window's size in the units of pointer events; the screen size the game sees follows.
    void setWindowSize(glm::ivec2 size);
    glm::vec2 windowSize() const { return windowSize_; }

    // --- the events of a pump ---
    void key(const std::string& name, bool down);
    /// The window lost the keyboard: every key held is let go (its "up" would never come).
    void focusLost();
    void pointerDown(PointerId pointer, glm::vec2 windowPoint);
    void pointerMoved(PointerId pointer, glm::vec2 windowPoint);
    void pointerUp(PointerId pointer, glm::vec2 windowPoint);
    /// The stick, -1 to 1 each way, y up, dead zone already applied.
    void padStick(glm::vec2 stick);
    void padButton(PadButton button, bool down);
    /// The pad went away: nothing of it stays held.
    void padRemoved();
    /// An accelerometer sample in g (x to the right, y up, z out of the screen).
    void accelerometer(glm::vec3 g);

    /// After an event within the frame: the touches, pad and tilt as they stand go to Input,
    /// the touches' phases those of the frame so far.
    void publish();
    /// Once the frame's events are in: this frame's touches, pad and tilt go to Input, and the
    /// touches' phases move on (a new touch has begun, an ended one goes).
    void finishPump();

    /// True while some pointer holds this button down (it is drawn pressed).
    bool holds(const Button& button) const;
    /// Where the ads are on screen now (followed from the ads SDK before each use).
    const AdOverlays& ads() { return followAds(); }
    /// The services' dialogs, toasts and screens on screen now (followed before each use).
    const ServiceOverlays& services() { return followServices(); }

  private:
    /// What a pointer went down on, if not the game's widgets.
    enum class Taker { Game, Services, Ad, NativeAd };
    struct Pointer {
        int fingerId = 0;
        glm::vec2 position{0.0f};  // window units, origin top left
        glm::vec2 reported{0.0f};  // where the last frame's touch said it was
        bool began = true;         // not reported yet
        bool ended = false;        // up: reported once more as Ended, then dropped
        Taker takenBy = Taker::Game;
        std::weak_ptr<UnifiedNativeAd> nativeAd;  // Taker::NativeAd: the ad
        Ref<GameObject> nativeAdObject;           // ... and its widget's object
        Ref<Button> pressed;
    };

    const AdOverlays& followAds();
    const ServiceOverlays& followServices();
    /// The native ad whose registered widget lies at the canvas point, with that widget's object.
    bool nativeAdAt(glm::vec2 canvas, Pointer& p);
    void releaseTaken(Pointer& p, glm::vec2 canvas);
    glm::vec2 toCanvas(glm::vec2 window) const;
    int freeFingerId() const;
    void releasePress(Pointer& p, glm::vec2 canvas);
    void publishTouches(bool closeFrame);
    void writePad();
    void writeTilt();

    Engine& engine_;
    AdOverlays ads_;
    ServiceOverlays services_;
    glm::vec2 windowSize_;
    std::map<PointerId, Pointer> pointers_;
    std::map<std::string, std::string> heldKeys_;  // physical key -> the name it went in under
    glm::vec2 stick_{0.0f};
    std::set<PadButton> padButtons_;
    bool haveAccelerometer_ = false;
    glm::vec3 accelerometer_{0.0f, -1.0f, 0.0f};
};

}  // namespace platform::backend
