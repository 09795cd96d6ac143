#pragma once
// Autopilot: a closed-loop rider for tests, demos and benchmarks. It works the bike only through
// the riding buttons a player presses (throttle, brake, lean back, lean forward): throttle on,
// lean to keep the frame's pitch near the slope under the wheels (or, in the air, near the slope
// where it will land), and ease off the throttle before landings.

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace game {

class Motorcycle_Controller;

class Autopilot : public platform::Behaviour<Autopilot> {
  public:
    platform::Ref<Motorcycle_Controller> bike;
    float cruiseSpeed = 9.0f;     // m/s along the track
    float pitchDeadband = 0.05f;  // radians of pitch error left alone
    float pitchDamping = 0.25f;   // seconds of angular velocity counted into the error

    void update() override;

    /// Puts an autopilot on the bike of the open scene, if it has one (once per scene).
    static void attachToOpenScene();

  private:
    /// Slope angle (radians) of the ground under the segment from x0 to x1 near height y.
    static bool slopeBelow(float x0, float x1, float y, float& angle, float& groundY);
};

}  // namespace game
