#pragma once
// Every sound the game plays, made in code: one bank for the whole run, so each clip is one
// recipe, made once, by the first device that plays it (nothing at all headless or muted). The
// app hands the whole bank to the sound device at launch, which makes the clips off the frame's
// thread while the splash or the first scene is up.

#include <vector>

#include "platform/audio/audio_clip.hpp"

namespace game {

struct SoundBank {
    using Clip = platform::ClipRef;
    // Riding: the engine's two voices (the engine channel), then the effects channel.
    Clip engine, engineRevving;
    Clip bonesCrack, hit, oohCrowd, landing;
    Clip crash;  // the run managers' crash sound
    Clip countdownBeep, startTone;
    Clip finishSting, crashSting, timeUpSting;  // the moment a run ends
    Clip checkpoint, rotor;
    // The results: a fanfare for a completed level, a short falling phrase for the rest.
    Clip levelComplete, tryAgain;
    // The interface channel.
    Clip click, browse, button;
    // The music channel.
    Clip menuMusic;

    /// Every clip above, once each.
    std::vector<Clip> all() const;
};

/// The bank, built the first time it is asked for (recipes only: cheap).
const SoundBank& soundBank();
/// A bank of fresh recipes, none made yet (the benchmark makes them all).
SoundBank makeSoundBank();

}  // namespace game
