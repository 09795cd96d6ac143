#pragma once
// SDL's events as the player's devices: keys by lower-case name, the mouse (left button) and the
// touch screen's fingers as pointers, game controllers as the pad (its stick with a dead zone),
// the accelerometer where there is one. Each becomes an event of DeviceInput, the one path that
// input files take too; the window's own events (close, resize, focus) are handled here.

#include <SDL.h>

#include <glm/glm.hpp>

#include <string>
#include <utility>
#include <vector>

namespace platform {
class Engine;
}

namespace platform::backend {

class DeviceInput;

class DesktopInput {
  public:
    static constexpr float kStickDeadZone = 0.2f;

    DesktopInput(Engine& engine, DeviceInput& devices);
    ~DesktopInput();
    DesktopInput(const DesktopInput&) = delete;
    DesktopInput& operator=(const DesktopInput&) = delete;

    /// Opens the accelerometers already attached (needs SDL initialised); controllers attached
    /// at start-up arrive as "device added" events of the first pump.
    void openDevices();

    /// One event of this frame's pump.
    void handle(const SDL_Event& event);
    /// True once after the window showed, was exposed, restored or resized, or the app came
    /// back to the foreground: the picture on screen must be drawn again.
    bool takePictureLost() { return std::exchange(pictureLost_, false); }

    /// The lower-case key name the game uses for an SDL key ("left", "a", "escape", "space").
    static std::string keyName(SDL_Keycode key);

  private:
    void handleWindow(const SDL_WindowEvent& e);
    void handleController(const SDL_Event& e);

    Engine& engine_;
    DeviceInput& devices_;
    glm::vec2 stick_{0.0f};  // SDL's axes, y down
    std::vector<SDL_GameController*> controllers_;
    std::vector<SDL_Sensor*> sensors_;
    bool pictureLost_ = false;
};

}  // namespace platform::backend
