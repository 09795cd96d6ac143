#include "course/push_zone.hpp"

#include "platform/base/errors.hpp"
#include "platform/base/log.hpp"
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

void playertriggercontroller::update() {
    if (!check) return;
    // A push each frame, not each step: it goes with the frame rate, as the zone always has.
    auto* body = targert->getComponent<platform::RigidBody>();
    if (!body) throw platform::MissingReferenceError(targert->name + " has no RigidBody to push");
    body->addForce(transform().forward() * force, platform::ForceMode::Impulse);
    platform::log::debug("Course", "Adding Force");
}

}  // namespace game
