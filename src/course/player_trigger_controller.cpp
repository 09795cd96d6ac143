/*
 * Reacts to the tag of each zone the vehicle enters: checkpoints go to the shared step, the end
 * zone goes to the run manager, and a crash is recorded before the results scene is loaded. No
 * points are checked on this path.
 */
#include "course/player_trigger_controller.hpp"

#include "course/hud_camera_script.hpp"
#include "course/zone_steps.hpp"
#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/keys.hpp"
#include "progress/run_result.hpp"
#include "progress/scene_names.hpp"

namespace game {

using platform::engine;

void PlayerTriggerController::start() {
    // The level is read once, so a later change in the store does not alter which record this
    // sensor follows.
    levelPrefs = engine().store().getInt(keys::kLevel);
}

void PlayerTriggerController::onTriggerEnter(platform::Collider& other) {
    platform::GameObject& zone = other.gameObject();
    if (zone.tag == "CheckPoint") passCheckpointZone(zone, levelPrefs, count);
    if (zone.tag == "EndPoint") {
        platform::log::info("Course", "enter");
        HudCameraScript::instance->LevelComplete();
    }
    // The manager may be absent here: the ending mark is then skipped, but the result is still
    // stored and the scene still changes. Storing comes before the load so the result is in place
    // when the next scene opens.
    if (zone.tag == "GameOver") {
        // The time scale stays as it is: the results scene follows at once.
        if (HudCameraScript* manager = HudCameraScript::instance.get())
            manager->markEnding(gameover::kCrash);
        storeRunResult(0, 0, gameover::kCrash);
        engine().scenes().loadScene(scenes::kGameOver);
    }
}

}  // namespace game
