/*
 * Forwards a part's contact events to the components on the target object. Each hook checks its
 * own switch, then relay() walks the target's component list and calls the same hook on every
 * living component that isn't itself a relay.
 */
#include "course/contact_relay.hpp"

#include "platform/core/fault_boundary.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/collision.hpp"

namespace game {

template <class Call>
void ContactRelay::relay(const char* hook, Call call) {
    platform::GameObject* root = target.get();
    if (!root || !root->activeInHierarchy()) return;
    // Index walk, re-checked: a receiver may add components (a rigid body, a sound).
    for (std::size_t k = 0; k < root->components().size(); ++k) {
        platform::Component* c = root->components()[k].get();
        // Skipping relays keeps an event from being forwarded again, or without end if a relay
        // targets its own object.
        if (!c->alive() || dynamic_cast<ContactRelay*>(c)) continue;
        platform::guarded(c, hook, [&] { call(*c); });
        // A receiver may have switched the root off; the remaining components then hear nothing.
        if (!root->activeInHierarchy()) return;
    }
}

void ContactRelay::onTriggerEnter(platform::Collider& other) {
    if (!triggers) return;
    // A receiver may destroy the collider, so the reference is looked up again before each call.
    platform::Ref<platform::Collider> keep(other);
    relay("onTriggerEnter", [&](platform::Component& c) {
        if (platform::Collider* o = keep.get()) c.onTriggerEnter(*o);
    });
}

void ContactRelay::onTriggerExit(platform::Collider& other) {
    if (!triggers) return;
    platform::Ref<platform::Collider> keep(other);
    relay("onTriggerExit", [&](platform::Component& c) {
        if (platform::Collider* o = keep.get()) c.onTriggerExit(*o);
    });
}

void ContactRelay::onCollisionEnter(const platform::Collision& collision) {
    if (!collisions) return;
    relay("onCollisionEnter", [&](platform::Component& c) { c.onCollisionEnter(collision); });
}

}  // namespace game
