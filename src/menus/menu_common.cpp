/*
 * Looks up the audio source afresh on each call and names the screen's class in the error when the
 * object has none.
 */
#include "menus/menu_common.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/game_object.hpp"

namespace game::menus {

void playOnce(platform::Component& screen, const platform::ClipRef& clip) {
    auto* source = screen.gameObject().getComponent<platform::AudioSource>();
    if (!source) throw platform::MissingReferenceError(screen.className() + " has no AudioSource");
    source->playOneShot(clip);
}

}  // namespace game::menus
