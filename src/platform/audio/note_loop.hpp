#pragma once
// Music made from a list of notes: soft sine voices with smooth envelopes, mixed into a clip
// that loops without a seam (the menu's music) or into one that plays once (the countdown's
// beeps, the stings and jingles). Like every synthesised clip, made when first asked for.

#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"

namespace platform::synth {

/// One note of a looping piece. Times are seconds from the loop's start.
struct LoopNote {
    float start = 0.0f;
    float hold = 1.0f;  // from the start to the beginning of the release
    float frequency = 440.0f;
    float gain = 0.2f;
    float attack = 0.01f;   // the rise from silence
    float release = 0.5f;   // the fall back to silence after the hold
    float decay = 0.0f;     // seconds for the level to fall to 1/e while it holds; 0 holds level
    float overtone = 0.0f;  // the level of the octave above, against the note's own
    float detune = 0.0f;    // a second voice this much sharper (a ratio less one): a slow beat
};

/// Mixes `notes` into a clip `seconds` long at `sampleRate`, scaled so that its loudest sample
/// is `volume`. A note's tail that runs past the end comes round to the start, and every note
/// rises from and falls back to silence, so the end joins the start as smoothly as any two
/// samples inside. The same notes give the same samples.
ClipRef noteLoop(std::string name, float seconds, const std::vector<LoopNote>& notes, float volume,
                 int sampleRate = 22050);

/// Mixes `notes` into a clip that plays once: it lasts until the last note has fallen silent,
/// and its loudest sample is `volume` (kCeiling at most). A `drive` above 0 rounds the loudest
/// moments off (a soft saturation, tanh of drive times the mix at its loudest 1), so the phrase
/// sounds fuller at the same peak: a sting over the engine.
ClipRef notePhrase(std::string name, const std::vector<LoopNote>& notes, float volume,
                   float drive = 0.0f, int sampleRate = 44100);

}  // namespace platform::synth
