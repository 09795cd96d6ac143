#pragma once
// Sounds made at start-up from a few parameters, so the game needs no sound files.

#include <string>

#include "platform/audio/audio_clip.hpp"

namespace platform::synth {

/// A sine tone with a short fade in and out.
ClipRef tone(std::string name, float frequency, float seconds, float volume = 0.5f);
/// A decaying noise burst (hits, cracks).
ClipRef noiseBurst(std::string name, float seconds, float decay, unsigned seed = 1);

}  // namespace platform::synth
