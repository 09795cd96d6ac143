#include "course/zone_steps.hpp"

#include "course/hud_camera_script.hpp"
#include "menus/final_game_over1.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene_array.hpp"
#include "progress/run_result.hpp"

namespace game {

// The counter belongs to the calling sensor and is raised before the record is consulted, so it is
// also the index of the next zone. With three zones, counts 1 and 2 show entries 1 and 2, and
// count 3 equals the list size and shows the end volume.
void passCheckpointZone(platform::GameObject& zone, int level, int& count) {
    zone.setActive(false);
    ++count;
    HudCameraScript& manager = *HudCameraScript::instance;
    manager.mytime += kZoneBonusSeconds;
    LevelInfo& record =
        platform::sceneAt(manager.levels, static_cast<long long>(level) - 1, "levels");
    // More zones on the way than the record lists is the scene's fault: one logged error.
    if (static_cast<std::size_t>(count) == record.checkPoints.size())
        record.EndPoint->setActive(true);
    else
        platform::sceneAt(record.checkPoints, count, "checkPoints")->setActive(true);
}

void courseCrashPath() {
    if (HudCameraScript* manager = HudCameraScript::instance.get()) {
        // Once a way out has been pressed (or this panel is up already and its button pressed),
        // a zone met on the way does not freeze the game again behind that button's wait.
        if (manager->handedOn()) return;
        manager->markEnding(gameover::kCrash);
        manager->handOn();
    }
    storeRunResult(0, 0, gameover::kCrash);
    FinalGameOver1::instance->crash->setActive(true);
    platform::engine().time().setTimeScale(0.0f);
}

}  // namespace game
