#include "course/push_zone.hpp"

#include "platform/base/errors.hpp"
#include "platform/base/log.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigid_body.hpp"

namespace game {

void playertriggercontroller::onTriggerEnter(platform::Collider& other) {
    if (other.gameObject().tag != "cube") return;
    platform::log::info("Course", "enter");
    check = true;
}

void playertriggercontroller::onTriggerExit(platform::Collider&) {
    platform::log::info("Course", "exit");
}

void playertriggercontroller::fixedUpdate() {
    if (!check) return;
    // A push each step, so that the boulder rolls the same at any frame rate: `force` is the
    // impulse of a frame of 1/60 s, as the zone was tuned, spread over the steps of that time.
    constexpr float kPerStep = static_cast<float>(platform::Time::kStepSeconds * 60.0);
    auto* body = targert->getComponent<platform::RigidBody>();
    if (!body) throw platform::MissingReferenceError(targert->name + " has no RigidBody to push");
    body->addForce(transform().forward() * force * kPerStep, platform::ForceMode::Impulse);
    platform::log::debug("Course", "Adding Force");
}

}  // namespace game
