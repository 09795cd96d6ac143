#pragma once
// What the menu screens share: the one-shot click on the screen's own audio source.

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"

namespace game::menus {

/// Plays `clip` once on the audio source of `screen`'s object. A screen without one is scene
/// content gone wrong: it throws, and the fault boundary logs it against the button.
void playOnce(platform::Component& screen, const platform::ClipRef& clip);

}  // namespace game::menus
