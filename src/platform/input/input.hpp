#pragma once
// Input as the game reads it: keys (held, went down this frame), the raw axes "Horizontal" and
// "Vertical", joystick buttons, touches with phases, device acceleration. Backends (the desktop
// window, scripted input files, tests) feed it, at the moments the frame's walk reaches their
// events (see Engine::frame): a fixed step reads what is held as it stands at the step. The
// engine closes each frame's edges once the frame's events are in, before the updates.
//
// While the engine holds the game (a full-screen ad is up), and while a native dialog is up
// (it is modal), every reading is idle: no key, no axis, no button, no touch, the device at rest.
// Feeding goes on, so a key still held when the game resumes reads as held again.

#include <glm/glm.hpp>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input_mapping.hpp"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};  // pixels, origin bottom left
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
  public:
    /// Held now. Key names are lower case: "left", "a", "r", "escape", "space", ...
    bool getKey(std::string_view key) const { return !idle() && held_.count(std::string(key)) > 0; }
    /// Went down during this frame.
    bool getKeyDown(std::string_view key) const {
        return !idle() && down_.count(std::string(key)) > 0;
    }
    /// -1 to 1, no smoothing.
    float getAxisRaw(std::string_view axis) const;
    bool getJoystickButton(int button) const { return !idle() && joystick_.count(button) > 0; }
    const std::vector<Touch>& touches() const { return idle() ? kNoTouches : touches_; }
    int touchCount() const { return static_cast<int>(touches().size()); }
    /// In g, like a phone held in landscape: x to the right, y up, z out of the screen.
    glm::vec3 acceleration() const { return idle() ? kAtRest : acceleration_; }

    /// The engine holds the game: every reading is idle until released.
    void setIdle(bool idle) { idle_ = idle; }
    /// A replay rides the bike: the game reads idle input (a key pressed meanwhile must not
    /// reach the ride), whatever the engine's own hold says.
    void setReplaying(bool replaying) { replaying_ = replaying; }
    /// A native dialog is up: it is modal, so the game reads idle input until it is answered.
    void setUnderDialog(bool underDialog) { underDialog_ = underDialog; }
    bool idle() const { return idle_ || replaying_ || underDialog_; }

    /// The player's bindings; the devices' events go through them on the way in.
    InputMapping& mapping() { return mapping_; }
    const InputMapping& mapping() const { return mapping_; }
    /// The physical key or pad button ("a", "dpleft", ...) that went down during the last frame
    /// as the device named it, before any binding; empty when none did. Read by the screen that
    /// asks for a key to bind, and never idle.
    const std::string& rawKeyDown() const { return rawKeyDown_; }
    const std::string& rawPadButtonDown() const { return rawPadDown_; }

    // --- feeding (backends and scripts) ---
    void setKey(const std::string& key, bool held);
    void setAxis(const std::string& axis, float value) { axes_[axis] = value; }
    void setJoystickButton(int button, bool held);
    void setTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
    void setAcceleration(glm::vec3 a) { acceleration_ = a; }
    /// A physical key or pad button went down (the devices call it before binding it).
    void noteRawKeyDown(std::string key) { rawKeySinceLastFrame_ = std::move(key); }
    void noteRawPadButtonDown(std::string button) { rawPadSinceLastFrame_ = std::move(button); }
    void clear();

    /// Frame step 3, once the frame's events are in: keys that went down since the last frame
    /// become this frame's edges.
    void beginFrame();

  private:
    static constexpr glm::vec3 kAtRest{0.0f, -1.0f, 0.0f};
    static inline const std::vector<Touch> kNoTouches{};

    bool idle_ = false;
    bool replaying_ = false;
    bool underDialog_ = false;
    InputMapping mapping_;
    std::string rawKeyDown_, rawKeySinceLastFrame_, rawPadDown_, rawPadSinceLastFrame_;
    std::set<std::string> held_, down_, pressedSinceLastFrame_;
    std::set<int> joystick_;
    std::map<std::string, float, std::less<>> axes_;
    std::vector<Touch> touches_;
    glm::vec3 acceleration_ = kAtRest;
};

}  // namespace platform
