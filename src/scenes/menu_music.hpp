#pragma once
// The menu's music: a slow four-chord loop (pad, bass and a soft arpeggio), made in code the
// first time a menu is built and kept for the rest of the run.

#include "platform/audio/audio_clip.hpp"
#include "platform/core/scene.hpp"

namespace game {

/// The loop, made the first time it is asked for; the same samples every launch.
platform::ClipRef menuMusicClip();
/// Makes the loop afresh (what menuMusicClip keeps; the benchmark times it).
platform::ClipRef makeMenuMusic();

/// "MenuMusic": a quiet source on the music channel that plays the loop while its scene is
/// open (it stops with the scene, so riding and the results are left in peace).
void addMenuMusic(platform::Scene& scene);

}  // namespace game
