/*
 * Holds the run still through HudCameraScript while the skip dialog is up, then either stores a
 * skipped result and loads the results scene, or lets the same run go on.
 */
#include "course/course_skip_offer.hpp"

#include "course/hud_camera_script.hpp"
#include "platform/core/engine.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/keys.hpp"
#include "progress/run_result.hpp"
#include "progress/scene_names.hpp"

namespace game {

using platform::engine;

void CourseSkipOffer::start() {
    // No course after the fifteenth to skip to, nor after a course from a file.
    const HudCameraScript* manager = HudCameraScript::instance.get();
    if (engine().store().getInt(keys::kLevel) >= keys::kLevelCount ||
        (manager && manager->fromFile))
        skipButton->setActive(false);
}

void CourseSkipOffer::offerSkip() {
    HudCameraScript::instance->skipLevelButtonClick();
    dialog->setActive(true);
}

void CourseSkipOffer::SkipLevel() {
    dialog->setActive(false);
    // Earnings and time left are both 0, and the result is stored before the results scene is
    // loaded.
    storeRunResult(0, 0, gameover::kLevelSkipped);
    engine().scenes().loadScene(scenes::kGameOver);
}

void CourseSkipOffer::KeepRiding() {
    dialog->setActive(false);
    // Sets the time scale back to 1, undoing the freeze made in offerSkip.
    HudCameraScript::instance->resumeFunction();
}

}  // namespace game
