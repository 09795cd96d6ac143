#pragma once
// Sounds made from a few parameters, so the game needs no sound files. Every function returns at
// once with a clip that holds its recipe: the samples are made when a device that plays first
// asks for them (audio_clip.hpp). No clip's loudest sample goes past kCeiling.

#include <string>

#include "platform/audio/audio_clip.hpp"

namespace platform::synth {

/// The loudest any clip may be: 1 dB under full scale, so that no clip clips on its own and a
/// converter's overshoot has room.
inline constexpr float kCeiling = 0.8912509f;  // -1 dBFS

/// A sine tone with a short fade in and out, its loudest sample at `volume`.
ClipRef tone(std::string name, float frequency, float seconds, float volume = 0.5f);
/// A decaying noise burst (hits, cracks), its loudest sample at `volume`.
ClipRef noiseBurst(std::string name, float seconds, float decay, unsigned seed = 1,
                   float volume = 0.7f);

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

/// Scales `samples` down so that the loudest is at most kCeiling (louder ones only).
void keepUnderCeiling(std::vector<float>& samples);

}  // namespace platform::synth
