#pragma once
// Autopilot: a closed-loop rider for tests, demos and benchmarks, riding by sight (the rule of
// autopilot_policy.hpp in its plain style). It works the bike only through the riding buttons a
// player presses (throttle, brake, lean back, lean forward): throttle on, lean to keep the
// frame's pitch near the slope under the wheels (or, in the air, near the slope where it will
// land), and ease off the throttle before landings.
//
// The level planner (app/level_planner.hpp) rides the same rule in styles it varies, through the
// keys, and keeps the ride that finishes as the level's proof.

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "riding/autopilot_policy.hpp"

namespace game {

class Motorcycle_Controller;

class Autopilot : public platform::Behaviour<Autopilot> {
  public:
    platform::Ref<Motorcycle_Controller> bike;
    RidingStyle style;

    void update() override;

    /// Puts an autopilot on the bike of the open scene, if it has one (once per scene).
    static void attachToOpenScene();
};

}  // namespace game
