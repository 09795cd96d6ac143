#pragma once
// PlayerTriggerController: a zone sensor on the player's vehicle, reacting to the tags of the
// zones it enters: a checkpoint zone ("CheckPoint") adds 25 s and shows the next zone of the
// level (or its end volume after the last), the end zone ("EndPoint") completes the level, and a
// zone tagged "GameOver" ends the run as a crash at once. PlayerTriger is its twin with a
// stunt-points check at the end zone; a vehicle carries one of the two, never both.

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace platform {
class Collider;
}

namespace game {

class PlayerTriggerController : public platform::Behaviour<PlayerTriggerController> {
  public:
    platform::Ref<platform::GameObject> gameover;  // not used

    void start() override;
    void onTriggerEnter(platform::Collider& other) override;

    /// Checkpoint zones passed in this load of the scene.
    int zonesPassed() const { return count; }

  private:
    int levelPrefs = 0;  // the stored level, read at start
    int count = 0;
};

}  // namespace game
