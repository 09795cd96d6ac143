#pragma once
// Sounds made at start-up from a few parameters, so the game needs no sound files.

#include <string>

#include "platform/audio/audio_clip.hpp"

namespace platform::synth {

/// A sine tone with a short fade in and out.
ClipRef tone(std::string name, float frequency, float seconds, float volume = 0.5f);
/// A decaying noise burst (hits, cracks).
ClipRef noiseBurst(std::string name, float seconds, float decay, unsigned seed = 1);

/// An engine's running note for a looping source: the firing rate's harmonics (most of the
/// sound well above the firing rate, where small speakers play) with a rasp of noise in bursts
/// at each firing, soft-clipped and scaled to `volume` at its peak. Every part makes whole
/// cycles over the clip (the firing rate is rounded to fit), so it loops without a click.
struct EngineVoice {
    float firing = 75.0f;   // firings a second at pitch 1
    float seconds = 1.0f;   // the loop's length
    float darkness = 0.9f;  // how fast the harmonics fall off; lower is brighter
    float rasp = 0.25f;     // the share of noise
    float raspCutoff = 1800.0f;
    float drive = 1.4f;  // soft clipping: higher is grittier
    float volume = 0.5f;
    unsigned seed = 3;
};
ClipRef engineLoop(std::string name, const EngineVoice& voice);

}  // namespace platform::synth
