#pragma once
// The desktop around the engine: an SDL2 window with an OpenGL 3.3 core context (ES 3.0 where
// that is all there is), the scene and widget drawing, OpenAL sound, input from the keyboard,
// mouse, touch screen, game controllers and accelerometer, and the link opener.
//
// This header stays free of SDL and GL, so the game can take an opener without linking the
// desktop library; only the executable and the desktop tests do.
//
// A frame with a window:
//   desktop.pumpEvents();   // frame step 1: window events become events of the devices ...
//   devices.finishPump();   // ... (an input file's too), then this frame's input
//   engine.frame(delta);    // gathers the scene and the widgets at step 7 through the desktop
//   desktop.present();      // onGui drawing and ads on top, then the frame is drawn and shown,
//                           // unless it would look exactly like the one on screen

#include <filesystem>
#include <memory>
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
    /// Before Engine::frame: the window's events go to the devices the desktop was opened
    /// with; the screen size follows the window. DeviceInput::finishPump() then makes them input.
    virtual void pumpEvents() = 0;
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
