#pragma once
// CourseCrashSensor: the rider's crash sensor on a course bicycle, on the parts of his body that
// meet the ground first in a fall (BodyTrigger is the numbered levels' own: it hands its endings
// to their manager). Touching ground while the course is ridden raises the bike's crash flag (the
// bike lets the rider go on its next frame), plays the three crash sounds and brings up the
// course's crash panel through its run manager (GameOverPanel): the last checkpoint, a restart
// or the menu from there. Once the level is complete (the riding controls gone) it stays quiet.

#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace platform {
class Collider;
}

namespace game {

class CourseCrashSensor : public platform::Behaviour<CourseCrashSensor> {
  public:
    platform::ClipRef bonesCrackSound, hitSound, oohCrowdSound;

    void start() override;
    void onTriggerEnter(platform::Collider& other) override;

  private:
    platform::Ref<platform::AudioSource> addSource(const platform::ClipRef& clip);

    platform::Ref<platform::AudioSource> bonesCrackSC, hitSC, oohCrowdSC;
};

}  // namespace game
