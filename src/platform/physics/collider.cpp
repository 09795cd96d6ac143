/*
 * Enters a collider in its scene's physics world when it is enabled and takes it out when it is
 * disabled or destroyed.
 */
#include "platform/physics/collider.hpp"

#include "platform/core/game_object.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/physics/world_state.hpp"

namespace platform {

Ref<RigidBody> Collider::attachedRigidbody() const {
    if (!hasOwner()) return {};
    // A disabled body does not end the walk: the search goes on to the parents above it.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (RigidBody* rb = t->gameObject().getComponent<RigidBody>(); rb && rb->enabled())
            return Ref<RigidBody>(rb);
    return {};
}

void Collider::onEnable() {
    PhysicsWorld::of(gameObject().scene()).state().addCollider(*this);
}

void Collider::onDisable() {
    // With no world found there is nothing to leave.
    if (PhysicsWorld* w = PhysicsWorld::find(gameObject().scene()))
        w->state().removeCollider(*this);
}

// Disabling leaves the ignored pairs in place; destroying drops them, whichever side of a pair
// this collider is on.
void Collider::onDestroy() {
    if (PhysicsWorld* w = PhysicsWorld::find(gameObject().scene())) {
        auto& state = w->state();
        state.removeCollider(*this);
        // Ignored pairs name colliders by serial, which is never reused: forget this one's.
        std::erase_if(state.ignoredPairs,
                      [s = handle().serial](const physics_internal::PairKey& k) {
                          return k.a == s || k.b == s;
                      });
    }
}

}  // namespace platform
