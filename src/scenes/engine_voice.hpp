#pragma once
// The engine's two voices: the deep running note on the frame's engine source and a brighter,
// raspier one that takes over as the revs rise, so the timbre follows the revs as well as the
// pitch. With the throttle open, from the keys, a pad, the GAS button or the autopilot alike,
// the revs wanted rise with the rear wheel's spin (the controller's own pitch rises only for
// the keys, by an amount that depends on the frame's length); with it closed, or the bike out
// of the rider's hands, they are the idle's. The revs heard follow them as an engine's do: they
// climb quickly as the throttle opens and, once it closes, run down over about a second, the
// note falling and quietening as they go. Both count game time by its length, so they are the
// same at any frame rate, and stand still with the game's clock (a pause).

#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace game {

class Motorcycle_Controller;

class EngineVoices : public platform::Behaviour<EngineVoices> {
  public:
    platform::Ref<platform::AudioSource> low;   // pitched by the controller
    platform::Ref<platform::AudioSource> high;  // follows low's pitch
    /// Whose throttle and rear wheel the revs follow; unset, the pitch the low voice was given.
    platform::Ref<Motorcycle_Controller> bike;
    float idleRevs = 0.5f, topRevs = 1.8f;  // the controller's own range of pitch
    float volume = 0.5f;
    float idlePitch = 0.9f, fullPitch = 1.7f;  // where the bright voice starts and has taken over
    float riseSeconds = 0.06f;  // how fast the revs close on a higher pitch (a time constant)
    float fallSeconds = 0.45f;  // and on a lower one: the run-down after the throttle closes
    float idleLoudness = 0.6f;  // the share of the volume left at idle revs

    void lateUpdate() override;
    /// The pitch heard now (negative before the first frame).
    float revs() const { return revs_; }
    /// The revs after `seconds` of closing on `wanted` from `now`, at the time constants above.
    float follow(float now, float wanted, float seconds) const;
    /// The revs the engine is driven to now.
    float wantedRevs() const;

  private:
    float revs_ = -1.0f;
};

}  // namespace game
