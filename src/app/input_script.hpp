#pragma once
// Input files (--input FILE): a player's input written down with the time it happens, played
// into the engine's scripted input as the run goes. One event a line:
//
//   # a comment; blank lines are skipped
//   2.5 key down left          a key goes down (names as Input reads them: left, a, space, ...)
//   3.0 key up left
//   4 touch down 640 360       the finger goes down at a screen point (pixels, origin bottom left)
//   4.1 touch move 700 360
//   4.2 touch up               (a point may follow; the finger lifts where it is)
//   4 mouse down 640 360       mouse down/move/up: the same, the mouse being touch 0
//   5 tilt 0.3                 the phone tilted: sideways acceleration in g, -1 to 1
//   6 click NAME               press and release the button on the active object NAME
//   6 press NAME               the pointer goes down on it ...
//   6.2 release NAME           ... and comes up
//
// Times are seconds of unscaled time since launch, never going backwards. An event is played
// before the first frame that starts at or after its time.

#include <filesystem>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/input.hpp"

namespace platform {
class Engine;
}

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
    float tilt = 0.0f;
};

class InputScript {
  public:
    /// Reads every line of `text`; `source` names it in errors. Throws InputScriptError.
    static InputScript parse(std::istream& text, const std::string& source);
    /// Reads an input file (or a pipe) of at most kMaxFileBytes. Throws InputScriptError, naming
    /// the file, for a folder, a device, a larger file or a bad line.
    static InputScript load(const std::filesystem::path& file);
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    const std::vector<InputEvent>& events() const { return events_; }
    bool finished() const { return next_ >= events_.size(); }

    /// Plays every event due by `now` (unscaled seconds) into `engine`'s input and widgets. Call
    /// it between frames, after any other input source has been read for the coming frame.
    void playDue(platform::Engine& engine, double now);

  private:
    std::vector<InputEvent> events_;
    std::size_t next_ = 0;
    // The scripted finger (touch 0): Began, then Moved or Stationary, then Ended for one frame.
    platform::Touch touch_;
    bool touchActive_ = false;
};

}  // namespace game
