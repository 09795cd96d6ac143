#pragma once
// PlayerTriger: the stunt-points zone sensor on the player's vehicle, the twin of
// PlayerTriggerController. Checkpoint zones work the same; at the end zone the points of
// GetPoints are held against the level's target: enough stops the vehicle and completes the
// level, too few (or a zone tagged "gameover" or "GameOver") takes the crash path, which shows
// the course's results screen over the frozen course. It also carries the slow-motion sequence.

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"

namespace platform {
class Collider;
}

namespace game {

class PlayerTriger : public platform::Behaviour<PlayerTriger> {
  public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    /// The time scale of slow motion, and how long after its start it begins.
    static constexpr float kSlowScale = 0.2f;
    static constexpr double kSlowDelay = 0.3;

    float lerpSpeed = 20.0f;               // not used
    ObjectRef car;                         // the object tagged "gadi", looked up every frame
    std::vector<ObjectRef> itemparticles;  // entry i is shown at the end zone on completion
    int i = 0;

    void start() override;
    void update() override;
    void onTriggerEnter(platform::Collider& other) override;

    /// Slows the game down to a fifth, 0.3 s after it starts; the time scale stays so until
    /// something else sets it.
    platform::Sequence slowmotion();
    platform::Sequence comp();
    void particlesfunction() {}

    int zonesPassed() const { return count; }
    bool completed() const { return enter; }

  private:
    void endZone(platform::GameObject& zone, int target);

    int levelPrefs = 0;
    bool enter = false;
    int count = 0;
};

}  // namespace game
