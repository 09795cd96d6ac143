/*
 * Runs one timed sequence whose wait comes before the load request, so loading begins only when
 * the time is up.
 */
#include "menus/splash.hpp"

#include "platform/core/engine.hpp"
#include "progress/scene_names.hpp"

namespace game {

void splash::start() {
    startSequence(toMainMenu());
}

platform::Sequence splash::toMainMenu() {
    co_await platform::wait(kShowSeconds);
    platform::engine().scenes().loadSceneAsync(scenes::kMainmenu);
}

}  // namespace game
