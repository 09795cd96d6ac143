#pragma once
// The demo ride's input (SHOW ME): when a level is built for a demo, its proof is loaded and
// played into the devices as the player's own keys would be, on the proof's own clock (seconds
// from the level's first frame). When the demo is over, every key it still holds is let go, so
// the menu after it (and the next ride) starts with the keys up.

#include <optional>
#include <set>
#include <string>

#include "app/input_script.hpp"

namespace game {

class DemoInput {
  public:
    /// The unscaled moment of the proof's next event while a demo rides, if any.
    std::optional<double> nextEventTime(platform::backend::DeviceInput& devices);
    /// Plays what the demo's proof has due by the unscaled moment `now`.
    void play(platform::Engine& engine, platform::backend::DeviceInput& devices, double now);
    /// The frame's events are all played.
    void endFrame() { script_.endFrame(); }

  private:
    /// Takes up a demo begun since, or lets go of one that is over; true while one rides.
    bool follow(platform::backend::DeviceInput& devices);
    void begin();
    void stop(platform::backend::DeviceInput& devices);

    InputScript script_;
    bool playing_ = false;
    int seen_ = 0;  // the demos begun when this one was loaded
    std::set<std::string> held_;
};

}  // namespace game
