#pragma once
// playertriggercontroller: a push zone. Once an object tagged "cube" has entered it, it pushes
// its target body along the zone's forward direction every physics step, for the rest of the
// scene.

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"

namespace platform {
class Collider;
}

namespace game {

class playertriggercontroller : public platform::Behaviour<playertriggercontroller> {
  public:
    platform::Ref<platform::GameObject> CameraTarget;  // not used
    bool check = false;                                // a "cube" entered; never cleared
    platform::Ref<platform::GameObject> targert;       // the body to push
    float force = 500.0f;  // the impulse of 1/60 s of pushing (given a step at a time)
    std::vector<platform::Ref<platform::GameObject>> vehicles;  // not used

    void onTriggerEnter(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;
    void fixedUpdate() override;

    /// Does nothing.
    void switchcamera() {}
};

}  // namespace game
