/*
 * Once per update, the bike's state goes through decide() and comes out as one lean call and one
 * speed call on the same bike.
 */
#include "riding/autopilot.hpp"

#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "progress/scene_names.hpp"
#include "riding/course_autopilot.hpp"
#include "riding/motorcycle_controller.hpp"

namespace game {

void Autopilot::update() {
    Motorcycle_Controller* b = bike.get();
    if (!b || !b->isControllable) return;
    const RidingKeys keys = decide(RideView::of(*b), style);
    // The release branch matters: without it a lean pressed earlier would get no call to end it.
    // With the default style, pitch 0.12 over a target of 0.10 and no spin gives an error of 0.02,
    // inside the 0.05 deadband, so rotation is released.
    if (keys.leanForward)
        b->TheBikeRight();
    else if (keys.leanBack)
        b->TheBikeLeft();
    else
        b->ReleaseRotation();
    if (keys.throttle)
        b->TheBikeSpeed();
    else if (keys.brake)
        b->TheBikeBrake();
    else
        b->ReleaseSpeed();
}

void Autopilot::attachToOpenScene() {
    // The course scene has a pilot of its own (course_autopilot.cpp).
    if (scenes::isCourseScene(platform::engine().scenes().activeName())) {
        CourseAutopilot::attachToOpenScene();
        return;
    }
    Motorcycle_Controller* b = Motorcycle_Controller::instance.get();
    if (!b || !b->gameObject().activeInHierarchy()) return;
    // A repeated call stops here, so two pilots never press the same bike's buttons.
    if (b->gameObject().getComponent<Autopilot>()) return;
    auto& pilot = b->gameObject().addComponent<Autopilot>();
    pilot.bike = *b;
    platform::log::info("Riding", "Autopilot riding {}", b->gameObject().name);
}

}  // namespace game
