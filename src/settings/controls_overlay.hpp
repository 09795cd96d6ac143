#pragma once
// ControlsOverlay: the panel that shows the controls as they are bound now (throttle, brake, the
// two leans, the tilt on Q and E and the wheelie it lifts, riding again). A level shows it by
// itself on the player's first ride, for a while or until OK ("ControlsSeen" remembers that it
// was shown); the pause menu's CONTROLS shows it any time.

#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/widgets.hpp"

namespace game {

namespace keys {
/// 1 once the controls have been shown on a first ride.
inline constexpr const char* kControlsSeen = "ControlsSeen";
}  // namespace keys

class ControlsOverlay : public platform::Behaviour<ControlsOverlay> {
  public:
    /// Game seconds the first ride shows it for.
    static constexpr double kFirstRideSeconds = 12.0;

    /// One text per line of lines().
    std::vector<platform::Ref<platform::Text>> lineTexts;
    /// Set by the level, which builds it shown, on the player's first ride: it goes by itself
    /// after kFirstRideSeconds, and "ControlsSeen" is stored.
    bool showOnFirstRide = false;

    void start() override;
    void onEnable() override;
    void update() override;
    /// The OK button.
    void close();

    /// The overlay's lines for the bindings in effect: "THROTTLE  UP / W / PAD A", ...
    static std::vector<std::string> lines();

  private:
    double shownFor_ = -1.0;  // counts down a first ride's showing; below 0: stays until OK
};

}  // namespace game
