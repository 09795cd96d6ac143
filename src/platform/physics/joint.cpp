/*
 * Connects a joint component to its scene's physics world: enabling registers it, disabling or
 * destroying removes it, and breaking drops its constraint. Readings come straight from the live
 * Bullet constraint.
 */
#include "platform/physics/joint.hpp"

#include "platform/core/game_object.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/world_state.hpp"

namespace platform {

void Joint::breakJoint() {
    // Set before the owner check, so the joint counts as broken even when there is no constraint
    // to drop.
    broken_ = true;
    if (!hasOwner()) return;
    if (PhysicsWorld* w = PhysicsWorld::find(gameObject().scene()))
        w->state().dropConstraint(*this);
}

float Joint::measure(int motion) const {
    if (!hasOwner() || motion < 0 || motion > 5) return 0.0f;
    PhysicsWorld* w = PhysicsWorld::find(gameObject().scene());
    physics_internal::JointReg* reg = w ? w->state().liveJoint(*this) : nullptr;
    if (!reg) return 0.0f;
    // Bullet caches the pivot offset and angles, so they are recomputed from the bodies' current
    // transforms before being read.
    reg->constraint->calculateTransforms();
    // Bullet's angles read the connected body's turn relative to this one: flip them.
    return motion < 3 ? reg->constraint->getRelativePivotPosition(motion)
                      : -reg->constraint->getAngle(motion - 3);
}

void Joint::onEnable() {
    PhysicsWorld::of(gameObject().scene()).state().addJoint(*this);
}

void Joint::onDisable() {
    // Uses find(), not of(), so that leaving never creates a world.
    if (PhysicsWorld* w = PhysicsWorld::find(gameObject().scene())) w->state().removeJoint(*this);
}

void Joint::onDestroy() {
    onDisable();
}

void Joint::remapRefs(const RefRemap& map) {
    remap(connectedBody, map);
}

}  // namespace platform
