/*
 * Passes an entry into the end volume on to the run manager, and drives a pause panel by switching
 * the game's time scale between 0 and 1.
 */
#include "course/objects_controller.hpp"

#include "course/hud_camera_script.hpp"
#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"

namespace game {

using platform::engine;

platform::Ref<ObjectsController> ObjectsController::instance;

void ObjectsController::awake() {
    instance = *this;
}

void ObjectsController::onTriggerEnter(platform::Collider&) {
    // The tag tested is this object's own, not that of the collider that entered.
    if (gameObject().tag != "EndPoint") return;
    platform::log::info("Course", "CompleteCheck");
    HudCameraScript::instance->LevelComplete();
}

void ObjectsController::PauseFun() {
    PausePanel->setActive(true);
    engine().time().setTimeScale(0.0f);
}

void ObjectsController::ResumeFun() {
    PausePanel->setActive(false);
    engine().time().setTimeScale(1.0f);
}

void ObjectsController::RestartFun() {
    engine().scenes().loadScene(engine().scenes().activeBuildIndex());
    // A restart can come from the pause panel, where PauseFun has left the scale at 0, so it is
    // set back to 1 here.
    engine().time().setTimeScale(1.0f);
}

}  // namespace game
