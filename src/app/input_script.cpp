/*
 * Turns a text script of timed input into a queue of events and feeds those that are due into the
 * game's devices. Parsing checks the text completely before anything is played and throws with the
 * source and line at the first mistake, so playback can rely on ordered times and on pointers that
 * go down before they move or lift. During a run the queue is walked by one index that never goes
 * back: a caller can ask when the next event falls, then play what is due by a given moment. Keys,
 * pointers and tilt go through the devices, while named button actions go straight to the button
 * found in the open scene.
 */
#include "app/input_script.hpp"

#include <cassert>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/backend/device_input.hpp"
#include "platform/base/files.hpp"
#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/widgets.hpp"

namespace game {

namespace {

using Kind = InputEvent::Kind;

// Splits on any run of whitespace, so a name in a script is one word and cannot contain spaces.
std::vector<std::string> wordsOf(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

/// A number written as a person writes one, the whole word: an optional sign, digits and at
/// most one decimal point ("2.5", "-0.3", ".5"); false for anything else, hexadecimal ("0x10"),
/// exponents ("1e3"), "inf" and "nan" among them.
bool number(const std::string& word, double& value) {
    // Starts past a leading sign, if there is one; an empty word starts at 0 and is turned down
    // below for having no digits.
    std::size_t at = word.empty() || (word[0] != '-' && word[0] != '+') ? 0 : 1;
    bool digits = false, point = false;
    for (; at < word.size(); ++at) {
        const char c = word[at];
        if (c >= '0' && c <= '9')
            digits = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    // Catches words that pass the loop without holding a number: "", "-", "." and "+.".
    if (!digits) return false;
    value = std::strtod(word.c_str(), nullptr);
    // Plain digits can still overflow: a 1 followed by 400 zeros becomes infinity in strtod and is
    // refused here.
    return std::isfinite(value);
}

// The words of one line with its place in the source, so that each complaint can name it. It keeps
// a reference to the source name, which must outlive it; parse makes a new reader for each line
// that has words.
class LineReader {
  public:
    LineReader(const std::string& source, int line, std::vector<std::string> words)
        : source_(source), line_(line), words_(std::move(words)) {}

    [[noreturn]] void fail(const std::string& what) const {
        throw InputScriptError(source_ + ":" + std::to_string(line_) + ": " + what);
    }
    std::size_t size() const { return words_.size(); }
    const std::string& word(std::size_t i) const { return words_[i]; }
    // Has to come before word() or coordinate() with a higher index, since neither checks its
    // index.
    void expectCount(std::size_t min, std::size_t max, const char* form) const {
        if (words_.size() < min || words_.size() > max)
            fail(std::string("expected '") + form + "'");
    }
    float coordinate(std::size_t i) const {
        double v = 0.0;
        if (!number(words_[i], v) || v < 0.0 || v > InputScript::kMaxCoordinate)
            fail("'" + words_[i] + "' is not a screen coordinate in pixels (0 to 16384)");
        return static_cast<float>(v);
    }

  private:
    const std::string& source_;
    int line_;
    std::vector<std::string> words_;
};

}  // namespace

// Blank and comment lines are skipped but still counted, so the numbers in errors match the file.
// A script may end with a finger or the mouse button still down.
InputScript InputScript::parse(std::istream& text, const std::string& source) {
    InputScript script;
    double last = 0.0;
    bool fingerDown = false, mouseDown = false;
    int lineNumber = 0;
    for (std::string raw; std::getline(text, raw);) {
        ++lineNumber;
        // A '#' starts a comment anywhere in the line, even inside a word, so no name can contain
        // one.
        if (const auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::vector<std::string> words = wordsOf(raw);
        if (words.empty()) continue;
        const LineReader r(source, lineNumber, std::move(words));
        if (r.size() < 2) r.fail("expected a time and an action, for example '2.5 key down left'");

        InputEvent e;
        e.line = lineNumber;
        if (!number(r.word(0), e.time) || e.time < 0.0)
            r.fail("'" + r.word(0) + "' is not a time in seconds");
        // Equal times are allowed and keep the order of their lines.
        if (e.time < last)
            r.fail("time " + r.word(0) + " comes before the line above it; times never go back");
        last = e.time;

        const std::string& action = r.word(1);
        if (action == "key") {
            r.expectCount(4, 4, "TIME key down|up NAME");
            if (r.word(2) == "down")
                e.kind = Kind::KeyDown;
            else if (r.word(2) == "up")
                e.kind = Kind::KeyUp;
            else
                r.fail("a key goes 'down' or 'up', not '" + r.word(2) + "'");
            e.name = r.word(3);
        } else if (action == "touch" || action == "mouse") {
            r.expectCount(3, 5, "TIME touch down|move X Y, or TIME touch up");
            const std::string& phase = r.word(2);
            if (phase == "down" || phase == "move") {
                r.expectCount(5, 5, "TIME touch down|move X Y");
                e.kind = phase == "down" ? Kind::TouchDown : Kind::TouchMove;
            } else if (phase == "up") {
                // The count above lets 3 to 5 words through, but "up" takes either no point or a
                // whole one; four words would be an X without its Y.
                if (r.size() == 4) r.fail("expected 'TIME touch up' or 'TIME touch up X Y'");
                e.kind = Kind::TouchUp;
            } else {
                r.fail("a touch goes 'down', 'move' or 'up', not '" + phase + "'");
            }
            if (r.size() == 5) {
                e.point = {r.coordinate(3), r.coordinate(4)};
                e.hasPoint = true;
            }
            // The mouse and the finger are two pointers, each down and up in turn.
            e.mouse = action == "mouse";
            bool& down = e.mouse ? mouseDown : fingerDown;
            const char* what = e.mouse ? "the mouse button" : "the finger";
            if (e.kind == Kind::TouchDown && down) r.fail(std::string(what) + " is down already");
            // A move needs its pointer down as well, so a script cannot hover the mouse.
            if (e.kind != Kind::TouchDown && !down)
                r.fail(e.mouse ? "the mouse button is not down" : "no finger is down");
            down = e.kind != Kind::TouchUp;
        } else if (action == "tilt") {
            r.expectCount(3, 3, "TIME tilt X (-1 to 1)");
            double t = 0.0;
            if (!number(r.word(2), t) || t < -1.0 || t > 1.0)
                r.fail("tilt '" + r.word(2) + "' is not a number from -1 to 1");
            e.kind = Kind::Tilt;
            e.tilt = static_cast<float>(t);
        } else if (action == "click" || action == "press" || action == "release") {
            r.expectCount(3, 3, "TIME click|press|release NAME");
            e.kind = action == "click"   ? Kind::Click
                     : action == "press" ? Kind::Press
                                         : Kind::Release;
            e.name = r.word(2);
        } else {
            r.fail("unknown action '" + action +
                   "' (expected key, touch, mouse, tilt, click, press or release)");
        }
        script.events_.push_back(std::move(e));
    }
    return script;
}

InputScript InputScript::load(const std::filesystem::path& file) {
    // Only a file of text: a folder reads as nothing, a device as endless bytes, and a pipe
    // would hold the launch until someone writes it.
    std::string text;
    try {
        text = platform::files::readFile(file, kMaxFileBytes);
    } catch (const platform::files::FileError& e) {
        // Rethrown as the script's own error, so a caller handles an unreadable file and a
        // malformed line with one catch.
        throw InputScriptError(e.what());
    }
    std::istringstream lines(text);
    return parse(lines, file.string());
}

namespace {

// Looks the button up at the moment of playing, since it depends on the scene then open. A
// missing, disabled or inactive button gives a warning and null, and the run goes on.
platform::Button* buttonNamed(platform::Engine& engine, const std::string& name, int line) {
    platform::GameObject* object = engine.find(name);
    platform::Button* button = object ? object->getComponent<platform::Button>() : nullptr;
    if (!button || !button->interactable || !button->isActiveAndEnabled()) {
        platform::log::warn("Input", "Input line {}: no button '{}' to press in scene '{}'", line,
                            name, engine.scenes().activeName());
        return nullptr;
    }
    return button;
}

}  // namespace

void InputScript::playPointer(const InputEvent& e, platform::backend::DeviceInput& devices) {
    using platform::backend::DeviceInput;
    glm::vec2& at = e.mouse ? mouseAt_ : fingerAt_;
    // An event without a point, such as a bare "touch up", happens where that pointer last was.
    if (e.hasPoint) at = e.point;
    // Screen points have their origin bottom left, the devices' window points top left.
    const glm::vec2 window{at.x, devices.windowSize().y - at.y};
    const auto pointer = e.mouse ? DeviceInput::kMouse : DeviceInput::kScriptedFinger;
    if (e.kind == Kind::TouchDown)
        devices.pointerDown(pointer, window);
    else if (e.kind == Kind::TouchMove)
        devices.pointerMoved(pointer, window);
    else
        devices.pointerUp(pointer, window);
}

// Finger and mouse share this one flag, so a change of either holds back the next change of both.
bool InputScript::waitsForNextFrame(const InputEvent& e) const {
    const bool pointer =
        e.kind == Kind::TouchDown || e.kind == Kind::TouchMove || e.kind == Kind::TouchUp;
    return pointer && pointerPlayed_;
}

void InputScript::append(InputEvent event) {
    // playDue stops at the first event that is not yet due, so an earlier time queued behind a
    // later one would be played late.
    assert((events_.empty() || event.time >= events_.back().time) && "input times never go back");
    events_.push_back(std::move(event));
}

std::optional<double> InputScript::nextEventTime() const {
    // Empty both when the script is finished and when its next event has to wait for another
    // frame; in the second case events remain.
    if (next_ >= events_.size() || waitsForNextFrame(events_[next_])) return std::nullopt;
    return events_[next_].time;
}

void InputScript::playDue(platform::Engine& engine, platform::backend::DeviceInput& devices,
                          double now) {
    // The small tolerance keeps an event from slipping a frame when summed frame times land a
    // rounding error short of its time.
    while (next_ < events_.size() && events_[next_].time <= now + 1e-9) {
        const InputEvent& e = events_[next_];
        // One pointer change a frame, so that the game sees each phase.
        if (waitsForNextFrame(e)) break;
        // Moved on before the event acts, so a button that is not found costs one warning and is
        // not tried again.
        ++next_;
        switch (e.kind) {
            case Kind::KeyDown:
            case Kind::KeyUp:
                devices.key(e.name, e.kind == Kind::KeyDown);
                break;
            case Kind::TouchDown:
            case Kind::TouchMove:
            case Kind::TouchUp:
                playPointer(e, devices);
                pointerPlayed_ = true;
                break;
            // The vector keeps length 1: a tilt of 0.6 gives (0.6, -0.8, 0). The parser's range of
            // -1 to 1 keeps the root's argument from going negative.
            case Kind::Tilt:
                // The phone held in landscape, turned about the screen's normal: gravity in g.
                devices.accelerometer({e.tilt, -std::sqrt(1.0f - e.tilt * e.tilt), 0.0f});
                break;
            // Button actions do not touch the pointer flag, so several of them can be played in
            // the same frame.
            case Kind::Click:
                if (auto* b = buttonNamed(engine, e.name, e.line)) b->click();
                break;
            case Kind::Press:
                if (auto* b = buttonNamed(engine, e.name, e.line)) b->press();
                break;
            case Kind::Release:
                if (auto* b = buttonNamed(engine, e.name, e.line)) b->release();
                break;
        }
    }
}

}  // namespace game
