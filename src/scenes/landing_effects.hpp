#pragma once
// What a landing looks and sounds like: when the bike's rear wheel comes back to the ground after
// a jump, a puff of dust bursts from it and a thud plays, both as strong as the bike was falling.
// It watches the bike's controller, so it works for the player and the autopilot alike.

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace platform {
class AudioSource;
class ParticleSystem;
}  // namespace platform

namespace game {

class Motorcycle_Controller;

class LandingEffects : public platform::Behaviour<LandingEffects> {
  public:
    platform::Ref<Motorcycle_Controller> bike;
    platform::Ref<platform::ParticleSystem> dust;  // at the rear wheel
    platform::Ref<platform::AudioSource> voice;
    platform::ClipRef thud;
    float softest = 2.0f;   // metres a second of fall that make no landing to speak of
    float hardest = 10.0f;  // and that make the loudest

    void fixedUpdate() override;
    void update() override;

  private:
    bool wasOnGround_ = true;
    float falling_ = 0.0f;  // the fastest fall since leaving the ground
    float puffLeft_ = 0.0f;
};

}  // namespace game
