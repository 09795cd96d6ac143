#pragma once
// SlowMotionZone: a volume at the lip of a big jump. The first time the player's vehicle enters
// it, the vehicle's PlayerTriger runs its slow motion (a fifth of the speed, 0.3 s later), so the
// flight can be watched; `holdSeconds` of game time into it the zone puts the speed back, unless
// something else changed the time scale meanwhile (a pause, the end of the run).

#include "platform/core/component.hpp"
#include "platform/core/sequence.hpp"

namespace platform {
class Collider;
}

namespace game {

class SlowMotionZone : public platform::Behaviour<SlowMotionZone> {
  public:
    float holdSeconds = 0.5f;  // game seconds at a fifth of the speed: 2.5 s on the clock

    void onTriggerEnter(platform::Collider& other) override;
    bool used() const { return used_; }

  private:
    platform::Sequence backToSpeed();
    bool used_ = false;
};

}  // namespace game
