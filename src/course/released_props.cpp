#include "course/released_props.hpp"

#include "platform/base/errors.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigid_body.hpp"

namespace game {

void items::onTriggerEnter(platform::Collider& other) {
    if (other.gameObject().tag != "football") return;
    bool releases = gameObject().tag == "Player";
    if (!releases) {
        // Anything else that carries this must be a body: a ball, say.
        auto* own = gameObject().getComponent<platform::RigidBody>();
        if (!own)
            throw platform::MissingReferenceError(gameObject().name +
                                                  " carries items but no RigidBody");
        releases = !own->isKinematic;
    }
    if (!releases) return;
    platform::RigidBody* ball = other.gameObject().getComponent<platform::RigidBody>();
    if (!ball) ball = other.attachedRigidbody().get();
    if (!ball) throw platform::MissingReferenceError(other.gameObject().name + " has no RigidBody");
    ball->isKinematic = false;
}

void bottlle::onTriggerEnter(platform::Collider& other) {
    if (other.gameObject().tag != "bottle") return;
    // One body per object: a bottle touched again keeps the one it has.
    other.gameObject().getOrAddComponent<platform::RigidBody>().mass = kBottleMass;
}

}  // namespace game
