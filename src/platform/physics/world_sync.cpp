// Bringing Bullet up to date with the components: the order of one pass, and what it looks at.
// Runs outside Bullet's step, so it may add and remove Bullet objects freely. The passes over
// each kind of registration are in world_colliders.cpp, world_bodies.cpp and world_joints.cpp.

#include <cassert>

#include "platform/base/log.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/tracked.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/world_state.hpp"

namespace platform::physics_internal {

int validLayer(int layer) {
    return layer >= 0 && layer < 32 ? layer : 0;
}

void WorldState::sync(bool full) {
    if (!full && !structureDirty) return;
    structureDirty = false;

    dropOrphans();
    // Colliders find their bodies first; then each body is built from the parts it has.
    takeMoved(full);
    placeQueued();
    for (auto& [serial, body] : bodies) {
        applySettings(*body);
        if (body->dirty) rebuildBody(*body);
    }
    syncJoints();
    if (full) {
        syncBodyPoses();
        posePending();
    }
}

void WorldState::takeMoved(bool full) {
    // Objects whose Transforms moved (game code, or a parent of theirs) since the last pass.
    moved_.clear();
    scene.takeMovedObjects(moved_);
    for (const Handle& h : moved_)
        if (auto it = collidersOn.find(h.serial); it != collidersOn.end())
            for (ColliderReg* reg : it->second) queue(*reg);

    // A Tracked field was set somewhere (a shape, a trigger flag, a layer): look at every
    // collider once. Rare after a scene's first frames.
    if (trackedEdits() != seenEdits) {
        seenEdits = trackedEdits();
        for (auto& [serial, reg] : colliders) queue(*reg);
    }

    // Riders are placed in the world each step, where their bodies have just taken them.
    if (!full) return;
    for (auto& [serial, body] : bodies)
        for (std::uint64_t c : body->attached)
            if (ColliderReg* reg = attachedCollider(c); reg && reg->trigger) queue(*reg);
}

void WorldState::dropOrphans() {
    // Components leave the world through their onDisable and onDestroy hooks. One that went
    // without them breaks that: say so, and drop its registration rather than keep a Bullet
    // object whose owner is gone.
    for (auto it = bodies.begin(); it != bodies.end();) {
        if (it->second->component) {
            ++it;
            continue;
        }
        log::error("Physics", "a RigidBody of scene '{}' went without leaving its world",
                   sceneName);
        assert(false && "a RigidBody was destroyed without its onDisable/onDestroy hooks");
        dropBody(*it->second);
        it = bodies.erase(it);
    }
    for (auto it = joints.begin(); it != joints.end();) {
        if (it->second->component) {
            ++it;
            continue;
        }
        log::error("Physics", "a joint of scene '{}' went without leaving its world", sceneName);
        assert(false && "a Joint was destroyed without its onDisable/onDestroy hooks");
        removeConstraint(*it->second);
        it = joints.erase(it);
    }
    // Colliders are many and mostly still: each is checked when it is next placed (place).
}

BodyReg* WorldState::liveBody(const RigidBody& component) {
    sync(false);
    BodyReg* body = findBody(component.handle().serial);
    if (!body) return nullptr;
    applySettings(*body);
    if (body->dirty) rebuildBody(*body);
    return body->inWorld ? body : nullptr;
}

JointReg* WorldState::liveJoint(const Joint& component) {
    sync(false);
    auto it = joints.find(component.handle().serial);
    return it != joints.end() && it->second->constraint ? it->second.get() : nullptr;
}

}  // namespace platform::physics_internal
