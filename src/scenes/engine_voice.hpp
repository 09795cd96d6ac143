#pragma once
// The engine's two voices: the deep running note on the frame's engine source (whose pitch the
// bike's controller sets, for the player and the autopilot alike) and a brighter, raspier one
// that takes over as the pitch rises, so the timbre follows the revs as well as the pitch.

#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace game {

class EngineVoices : public platform::Behaviour<EngineVoices> {
  public:
    platform::Ref<platform::AudioSource> low;   // pitched by the controller
    platform::Ref<platform::AudioSource> high;  // follows low's pitch
    float volume = 0.6f;
    float idlePitch = 0.9f, fullPitch = 1.7f;  // where the bright voice starts and has taken over

    void lateUpdate() override;
};

}  // namespace game
