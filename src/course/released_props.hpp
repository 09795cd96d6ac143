#pragma once
// Props that come free when touched:
//   items    a ball tagged "football", held still (kinematic) in the scene, is released to
//            physics when the player's vehicle touches it, or any moving body carrying this
//            component (a released ball carrying it releases the next one it touches)
//   bottlle  a bottle tagged "bottle" gets a rigid body of 3 kg when touched

#include "platform/core/component.hpp"

namespace platform {
class Collider;
}

namespace game {

class items : public platform::Behaviour<items> {
  public:
    void onTriggerEnter(platform::Collider& other) override;
};

class bottlle : public platform::Behaviour<bottlle> {
  public:
    static constexpr float kBottleMass = 3.0f;
    void onTriggerEnter(platform::Collider& other) override;
};

}  // namespace game
