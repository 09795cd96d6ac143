#pragma once
// SDL's events as the player's devices: keys by lower-case name, the mouse (left button) and the
// touch screen's fingers as pointers, game controllers as the pad (its stick with a dead zone),
// the accelerometer where there is one. Each becomes an event of DeviceInput, the one path that
// input files take too; the window's own events (close, resize, focus) are handled here.
//
// A frame's pump queues the player's events with how long ago SDL saw each; once the frame's
// stretch of unscaled time is known they are placed on it by that age and played as the frame's
// walk reaches them (Engine::frame), so a key pressed late in a slow frame acts late in it too.

#include <SDL.h>

#include <glm/glm.hpp>

#include <deque>
#include <optional>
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

    /// One event, handled at once.
    void handle(const SDL_Event& event);
    /// One event of this frame's pump, SDL's clock reading `now` (milliseconds): the player's
    /// input waits in the queue for its moment, the window's own events are handled at once.
    void queue(const SDL_Event& event, Uint32 now);
    /// The queued events go on the frame's stretch (start, end] of unscaled time, each as long
    /// before its end as it came before the pump (at its start, if longer).
    void place(double start, double end);
    /// The moment of the first queued event, if any.
    std::optional<double> nextTime() const;
    /// Handles the queued events due by `now`.
    void playUntil(double now);
    /// True once after the window showed, was exposed, restored or resized, or the app came
    /// back to the foreground: the picture on screen must be drawn again.
    bool takePictureLost() { return std::exchange(pictureLost_, false); }

    /// The lower-case key name the game uses for an SDL key ("left", "a", "escape", "space").
    static std::string keyName(SDL_Keycode key);

  private:
    struct Queued {
        SDL_Event event;
        double age = 0.0;  // seconds before the pump
        double at = 0.0;   // its moment, once placed
    };
    /// The player's input, as opposed to the window's own events.
    static bool isPlayerInput(const SDL_Event& e);
    void handleWindow(const SDL_WindowEvent& e);
    void handleController(const SDL_Event& e);

    Engine& engine_;
    DeviceInput& devices_;
    glm::vec2 stick_{0.0f};  // SDL's axes, y down
    std::vector<SDL_GameController*> controllers_;
    std::vector<SDL_Sensor*> sensors_;
    bool pictureLost_ = false;
    std::deque<Queued> queued_;
};

}  // namespace platform::backend
