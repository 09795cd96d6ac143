#pragma once
// SDL events as the game's input: keys by lower-case name, the mouse as touch 0 while its left
// button is down and fingers as further touches (pixels, origin bottom left), game controllers
// on the axes "Horizontal"/"Vertical" and joystick buttons (A = 2 throttle, B = 1 brake), the
// accelerometer where there is one and the tilt keys Q/E otherwise.
//
// Pointers also work the widgets: going down on a Button presses it, coming up over it releases
// it (and clicks); coming up elsewhere only releases it, so a held riding button keeps its
// press while the finger stays on it and never sticks. Ads on top take pointers first.

#include <SDL.h>

#include <glm/glm.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/ref.hpp"
#include "platform/ui/widgets.hpp"

namespace platform {
class Engine;
}

namespace platform::backend {

class AdOverlays;

class DesktopInput {
  public:
    static constexpr float kTilt = 0.3f;  // acceleration x while Q or E is held
    static constexpr float kStickDeadZone = 0.2f;

    DesktopInput(Engine& engine, AdOverlays& ads);
    ~DesktopInput();
    DesktopInput(const DesktopInput&) = delete;
    DesktopInput& operator=(const DesktopInput&) = delete;

    /// Opens the controllers and accelerometers already attached (needs SDL initialised).
    void openDevices();
    /// The window's size in the units of mouse events; the screen size the game sees follows it.
    void setWindowSize(glm::ivec2 size);

    /// One event of this frame's pump.
    void handle(const SDL_Event& event);
    /// After the pump: this frame's touches, controller axes and tilt go to Input.
    void finishPump();

    /// True while some pointer holds this button down (it is drawn pressed).
    bool holds(const Button& button) const;

    /// The lower-case key name the game uses for an SDL key ("left", "a", "escape", "space").
    static std::string keyName(SDL_Keycode key);

  private:
    static constexpr std::int64_t kMouse = -1;
    struct Pointer {
        int fingerId = 0;
        glm::vec2 position{0.0f};  // window units, origin top left
        glm::vec2 reported{0.0f};  // where the last frame's touch said it was
        bool began = true;         // not reported yet
        bool ended = false;        // up: reported once more as Ended, then dropped
        bool takenByAd = false;
        Ref<Button> pressed;
    };

    glm::vec2 toCanvas(glm::vec2 window) const;
    void pointerDown(std::int64_t key, glm::vec2 position);
    void pointerMoved(std::int64_t key, glm::vec2 position);
    void pointerUp(std::int64_t key, glm::vec2 position);
    int freeFingerId() const;
    void releaseAllKeys();

    Engine& engine_;
    AdOverlays& ads_;
    glm::vec2 windowSize_{1280.0f, 720.0f};
    std::map<std::int64_t, Pointer> pointers_;
    std::set<std::string> heldKeys_;
    // Controller state, from its events.
    glm::vec2 stick_{0.0f};
    std::set<int> controllerButtons_;
    std::vector<SDL_GameController*> controllers_;
    std::vector<SDL_Sensor*> sensors_;
    bool haveAccelerometer_ = false;
    glm::vec3 accelerometer_{0.0f, -1.0f, 0.0f};
};

}  // namespace platform::backend
