#pragma once
// MovingPlatform: moves its object (a kinematic body) along a path of stops and back, easing in
// and out of each stop and standing there a while, round after round. It counts physics steps,
// not frames, so a level's platforms are in the same place at the same step of every ride: a
// recorded ride meets them where its rider did.

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.hpp"

namespace game {

class MovingPlatform : public platform::Behaviour<MovingPlatform> {
  public:
    /// Where the platform stands at each stop, in its parent's space; at least two.
    std::vector<glm::vec3> stops;
    float period = 6.0f;  // seconds for one round: to the last stop and back
    float pause = 0.5f;   // seconds standing at each stop
    float phase = 0.0f;   // where in its round it is at the start, 0 to 1

    void start() override;
    void fixedUpdate() override;

    /// Where the platform is `seconds` into its rides, in its parent's space.
    glm::vec3 positionAt(double seconds) const;

  private:
    long steps_ = 0;
};

}  // namespace game
