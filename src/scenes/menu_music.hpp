#pragma once
// The menu's music: a slow four-chord loop (pad, bass and a soft arpeggio), made in code by the
// first device that plays it and kept for the rest of the run (it lives in the sound bank).

#include "platform/audio/audio_clip.hpp"
#include "platform/core/scene.hpp"

namespace game {

/// The loop of the sound bank; the same samples every launch.
platform::ClipRef menuMusicClip();
/// The loop's recipe afresh (what the bank keeps; the benchmark times making it).
platform::ClipRef makeMenuMusic();

/// "MenuMusic": a quiet source on the music channel that plays the loop while its scene is
/// open (it stops with the scene, so riding and the results are left in peace).
void addMenuMusic(platform::Scene& scene);

}  // namespace game
