#pragma once
// The desktop around the engine: an SDL2 window with an OpenGL 3.3 core context (ES 3.0 where
// that is all there is), the scene and widget drawing, OpenAL sound, input from the keyboard,
// mouse, touch screen, game controllers and accelerometer, and the link opener.
//
// This header stays free of SDL and GL, so the game can take an opener without linking the
// desktop library; only the executable and the desktop tests do.
//
// A frame with a window:
//   desktop.pumpEvents();   // the window's events are taken: the player's wait for their moment
//   engine.frame(delta);    // the frame's input (game::TimedInput) places them on the frame and
//                           // plays them into the devices as its walk reaches them; the scene
//                           // and the widgets are gathered at step 7 through the desktop
//   desktop.present();      // onGui drawing and ads on top, then the frame is drawn and shown,
//                           // unless it would look exactly like the one on screen

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class Engine;
}

namespace platform::backend {

class DeviceInput;

struct DesktopConfig {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool mute = false;  // no sound device at all
    std::string title = "Stunt Trials";
};

class Desktop {
  public:
    virtual ~Desktop() = default;
    /// Before Engine::frame: the window's own events are handled (the screen size follows the
    /// window); the player's keys, pointers, pad and tilt wait, each with how long ago it came,
    /// for the frame to place and play them (below) into the devices the desktop was opened with.
    virtual void pumpEvents() = 0;
    /// The waiting events go on the frame's stretch (start, end] of unscaled time by their age.
    virtual void placeInput(double start, double end) = 0;
    /// The moment of the next waiting event, if any.
    virtual std::optional<double> nextInputTime() const = 0;
    /// The waiting events due by `now` go to the devices.
    virtual void playInputUntil(double now) = 0;
    /// After Engine::frame: finishes the frame and shows it. A frame that would draw exactly the
    /// picture on screen is not drawn (a still menu costs next to nothing), unless the window
    /// needs it again (shown, exposed, resized) or a screenshot is asked for. With a path, the
    /// finished frame is first written there as a PNG; false (logged) when that fails.
    virtual bool present(const std::filesystem::path& screenshot = {}) = 0;
    /// True when the last present() drew the frame and showed it; false when the picture on
    /// screen was still the frame's.
    virtual bool drewLastFrame() const = 0;
    /// True when present() waits for the display's refresh; otherwise the caller paces frames.
    /// A present that drew nothing never waits.
    virtual bool vsync() const = 0;
};

/// Opens the window, drawing and sound for `engine`, which draws into it from then on (until
/// the Desktop goes, which must be before the engine and `devices`). The window's input goes to
/// `devices`, whose ads it draws. Null, with the reason logged, when there is no display to open
/// a window on.
std::unique_ptr<Desktop> openDesktop(Engine& engine, DeviceInput& devices,
                                     const DesktopConfig& config);

/// How the game is handed openDesktop without linking it.
using DesktopOpener = std::unique_ptr<Desktop> (*)(Engine&, DeviceInput&, const DesktopConfig&);

}  // namespace platform::backend
