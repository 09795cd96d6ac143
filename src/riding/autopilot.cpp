#include "riding/autopilot.hpp"

#include <cmath>

#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/physics.hpp"
#include "progress/scene_names.hpp"
#include "riding/course_autopilot.hpp"
#include "riding/motorcycle_controller.hpp"

namespace game {

using platform::engine;

namespace {
// Ground only: the bike and the rider are not what the autopilot steers by.
std::uint32_t groundMask() {
    return platform::Physics::kDefaultRaycastLayers &
           ~platform::Physics::getMask({"Motorcycle", "Ragdoll"});
}
}  // namespace

bool Autopilot::slopeBelow(float x0, float x1, float y, float& angle, float& groundY) {
    platform::RaycastHit a, b;
    const glm::vec3 down{0.0f, -1.0f, 0.0f};
    if (!platform::Physics::raycast({x0, y, 0.0f}, down, 30.0f, groundMask(), &a)) return false;
    if (!platform::Physics::raycast({x1, y, 0.0f}, down, 30.0f, groundMask(), &b)) return false;
    angle = std::atan2(b.point.y - a.point.y, x1 - x0);
    groundY = a.point.y;
    return true;
}

void Autopilot::update() {
    Motorcycle_Controller* b = bike.get();
    if (!b || !b->isControllable) return;
    platform::RigidBody& frame = *b->body;
    const glm::vec3 pos = frame.transform().position();
    const glm::vec3 vel = frame.velocity();
    const glm::vec3 nose = frame.transform().right();
    const float pitch = std::atan2(nose.y, nose.x);
    const float spin = frame.angularVelocity().z;

    // Where the wheels will be in a moment: in the air, where they will come down.
    const bool airborne = b->inAir;
    const float ahead = airborne ? std::max(0.3f, vel.x * 0.5f) : 0.4f;
    float target = 0.0f, groundY = pos.y - 1.0f;
    if (slopeBelow(pos.x + ahead - 0.7f, pos.x + ahead + 0.7f, pos.y + 1.0f, target, groundY)) {
        target = std::clamp(target, -0.6f, 0.6f);
    }

    const float error = pitch - target + pitchDamping * spin;
    if (error > pitchDeadband)
        b->TheBikeRight();  // nose too high: lean forward
    else if (error < -pitchDeadband)
        b->TheBikeLeft();  // nose too low: lean back
    else
        b->ReleaseRotation();

    // Throttle to cruise; off in the air when the ground comes close, so the rear wheel does not
    // land spinning hard, and off while the nose is far off the slope.
    const bool landing = airborne && vel.y < 0.0f && pos.y - groundY < 2.0f;
    const bool wild = std::abs(pitch - target) > 0.5f;
    if (vel.x < cruiseSpeed && !landing && !wild)
        b->TheBikeSpeed();
    else
        b->ReleaseSpeed();
}

void Autopilot::attachToOpenScene() {
    // The course scene has a pilot of its own (course_autopilot.cpp).
    if (engine().scenes().activeName() == scenes::kGameplay) {
        CourseAutopilot::attachToOpenScene();
        return;
    }
    Motorcycle_Controller* b = Motorcycle_Controller::instance.get();
    if (!b || !b->gameObject().activeInHierarchy()) return;
    if (b->gameObject().getComponent<Autopilot>()) return;
    auto& pilot = b->gameObject().addComponent<Autopilot>();
    pilot.bike = *b;
    platform::log::info("Riding", "Autopilot riding {}", b->gameObject().name);
}

}  // namespace game
