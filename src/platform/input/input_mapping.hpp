#pragma once
// Which physical key or pad button works each of the game's controls, and how strongly the tilt
// reads: the player's remapping, applied where the devices' events become Input.
//
// The game reads its controls under fixed key names ("up", "w", "left", "q", ...). A remappable
// name is bound to one physical key: pressing that key reaches the game under the name. A
// remappable name's own key, once it is bound elsewhere, does nothing; every other key (escape,
// space, ...) passes as it is. With no bindings every key is itself.
//
// The pad's throttle and brake are joystick buttons 2 and 1, its lean the "Horizontal" axis;
// which pad button ("a", "b", "x", "y", "lb", "rb", "dpleft", "dpright") works each is bound
// the same way.

#include <map>
#include <string>
#include <string_view>

namespace platform {

/// The pad's remappable controls.
enum class PadControl { Throttle, Brake, LeanBack, LeanForward };

class InputMapping {
  public:
    /// Binds the game's key name `gameKey` to the physical key `physicalKey` (both lower case;
    /// empty: no key works it). A physical key bound to another name before is taken from it.
    void bindKey(const std::string& gameKey, const std::string& physicalKey);
    /// The physical key that works `gameKey` (itself when it was never bound; empty for none).
    std::string physicalKeyOf(std::string_view gameKey) const;
    /// The name a physical key reaches the game under; empty when it does nothing.
    std::string gameKeyOf(const std::string& physicalKey) const;
    /// Every binding, game name to physical key.
    const std::map<std::string, std::string, std::less<>>& keys() const { return keys_; }

    void bindPad(PadControl control, std::string button) { pad_[control] = std::move(button); }
    /// The pad button that works `control` ("a" for the throttle unless bound).
    std::string padButtonOf(PadControl control) const;

    /// The tilt the game reads is the device's times this (Q and E included); 1 = as it is.
    float tiltSensitivity = 1.0f;

    bool operator==(const InputMapping&) const = default;

  private:
    std::map<std::string, std::string, std::less<>> keys_;  // game name -> physical key
    std::map<PadControl, std::string> pad_;
};

}  // namespace platform
