#pragma once
// BodyTrigger: the rider's crash and finish sensor, on the part of his body that meets the ground
// first in a fall. Entering the finish volume ends the run as completed; touching ground raises
// the bike's crash flag, plays the three crash sounds and ends the run as a crash.

#include <glm/glm.hpp>

#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/widgets.hpp"

namespace game {

class BodyTrigger : public platform::Behaviour<BodyTrigger> {
  public:
    platform::ClipRef bonesCrackSound, hitSound, oohCrowdSound;
    platform::Ref<platform::AudioSource> bonesCrackSC, hitSC, oohCrowdSC;
    platform::Ref<platform::Text> crashText;             // not used
    glm::vec4 winTextColor{1.0f}, crashTextColor{1.0f};  // not used
    bool nextLevel = false;                              // not used

    void start() override;
    void onTriggerEnter(platform::Collider& other) override;

  private:
    platform::Ref<platform::AudioSource> addSource(const platform::ClipRef& clip);
};

}  // namespace game
