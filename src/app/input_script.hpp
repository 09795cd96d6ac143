#pragma once
// Input files (--input FILE): a player's input written down with the time it happens, played as
// the run goes into the devices' event stream, the one the window's own keyboard, mouse, touch
// screen and accelerometer feed: a scripted key, tap or tilt reaches the game exactly as a real
// one does (the ads on top take taps first, Q and E tilt). One event a line:
//
//   # a comment; blank lines are skipped
//   2.5 key down left          a key goes down (names as Input reads them: left, a, space, ...)
//   3.0 key up left
//   4 touch down 640 360       a finger goes down at a screen point (pixels, origin bottom left)
//   4.1 touch move 700 360
//   4.2 touch up               (a point may follow; the finger lifts where it is)
//   4 mouse down 640 360       mouse down/move/up: the same with the mouse (touch 0)
//   5 tilt 0.3                 the phone tilted: sideways acceleration in g, -1 to 1
//   6 click NAME               press and release the button on the active object NAME, by
//   6 press NAME               its name, whatever is drawn over it ...
//   6.2 release NAME           ... and let it go
//
// Times are seconds of unscaled time since launch, never going backwards. An event is played at
// its moment of the frame it falls in (TimedInput, Engine::frame): it acts from the first fixed
// step that ends at or after its time, however long the frames are. A pointer changes once a
// frame at most, so that the game sees each of its phases: a second change in the same frame
// waits for the next one.

#include <filesystem>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace platform {
class Engine;
}
namespace platform::backend {
class DeviceInput;
}  // namespace platform::backend

namespace game {

/// A line of an input file that cannot be played: the message names the file and the line.
struct InputScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct InputEvent {
    enum class Kind { KeyDown, KeyUp, TouchDown, TouchMove, TouchUp, Tilt, Click, Press, Release };
    double time = 0.0;
    int line = 0;
    Kind kind = Kind::KeyDown;
    std::string name;  // the key, or the button's object name
    glm::vec2 point{0.0f};
    bool hasPoint = false;
    bool mouse = false;  // a touch event of the mouse, not of the finger
    float tilt = 0.0f;
};

class InputScript {
  public:
    /// Reads every line of `text`; `source` names it in errors. Throws InputScriptError.
    static InputScript parse(std::istream& text, const std::string& source);
    /// Reads an input file of at most kMaxFileBytes. Throws InputScriptError, naming the file,
    /// for a folder, a pipe, a device, a larger file or a bad line.
    static InputScript load(const std::filesystem::path& file);
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;
    /// The largest screen coordinate, in pixels: the side of the largest window (--res).
    static constexpr double kMaxCoordinate = 16384.0;

    const std::vector<InputEvent>& events() const { return events_; }
    bool finished() const { return next_ >= events_.size(); }
    /// How many of the events have been played.
    std::size_t played() const { return next_; }

    /// Adds an event after the last (a rider that decides as it goes: the level planner). Its
    /// time must not come before the last event's.
    void append(InputEvent event);

    /// The time of the next event that can play in this frame, if any (a pointer that changed
    /// in this frame already keeps its next change for the next frame).
    std::optional<double> nextEventTime() const;
    /// Plays every event due by `now` (unscaled seconds) into `devices`, as a device would
    /// (buttons by name straight into `engine`'s widgets).
    void playDue(platform::Engine& engine, platform::backend::DeviceInput& devices, double now);
    /// The frame's events are all played: a pointer may change again in the next.
    void endFrame() { pointerPlayed_ = false; }

  private:
    void playPointer(const InputEvent& e, platform::backend::DeviceInput& devices);
    bool waitsForNextFrame(const InputEvent& e) const;

    std::vector<InputEvent> events_;
    std::size_t next_ = 0;
    bool pointerPlayed_ = false;                // a pointer changed in this frame
    glm::vec2 mouseAt_{0.0f}, fingerAt_{0.0f};  // screen points, for a lift without one
};

}  // namespace game
