/*
 * Stores position, rotation and scale relative to the parent and derives world values on demand,
 * caching the matrix, inverse, position and rotation separately. Setters end in changed(), which
 * drops the caches of the whole subtree and reports watched objects to their scene; the next read
 * recomputes through the parents. World setters convert into the space of the parent as it stands
 * at that moment, so moving the parent afterwards carries the child along.
 */
#include "platform/core/transform.hpp"

#include <algorithm>
#include <cassert>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>
#include <string_view>

#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"

namespace platform {

// --- local values -----------------------------------------------------------------------------

void Transform::setLocalPosition(const glm::vec3& position) {
    localPosition_ = position;
    changed();
}

void Transform::setLocalRotation(const glm::quat& rotation) {
    localRotation_ = rotation;
    changed();
}

void Transform::setLocalScale(const glm::vec3& scale) {
    localScale_ = scale;
    changed();
}

void Transform::setLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    localPosition_ = position;
    localRotation_ = rotation;
    changed();
}

// --- world values (cached) --------------------------------------------------------------------

glm::mat4 Transform::localToWorld() const {
    if (!(cached_ & kMatrix)) {
        // Scale applies first, then rotation, then translation: with scale 2, no rotation and
        // position (5,0,0), the local point (1,0,0) lands at (7,0,0).
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                                glm::mat4_cast(localRotation_) *
                                glm::scale(glm::mat4(1.0f), localScale_);
        world_ = parent_ ? parent_->localToWorld() * local : local;
        cached_ |= kMatrix;
    }
    return world_;
}

// The returned reference points at the cache, so its contents change when it is recomputed after a
// move.
const glm::mat4& Transform::worldToLocal() const {
    if (!(cached_ & kInverse)) {
        inverse_ = glm::inverse(localToWorld());
        cached_ |= kInverse;
    }
    return inverse_;
}

glm::vec3 Transform::position() const {
    if (!(cached_ & kPosition)) {
        // Needs only the parent's matrix, since a transform's own rotation and scale do not move
        // its origin.
        worldPosition_ = parent_
                             ? glm::vec3(parent_->localToWorld() * glm::vec4(localPosition_, 1.0f))
                             : localPosition_;
        cached_ |= kPosition;
    }
    return worldPosition_;
}

glm::quat Transform::rotation() const {
    if (!(cached_ & kRotation)) {
        worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
        cached_ |= kRotation;
    }
    return worldRotation_;
}

void Transform::setPosition(const glm::vec3& world) {
    // For an unrotated parent at (10,0,0) with scale 2, the world position (14,0,0) becomes the
    // local position (2,0,0).
    localPosition_ = parent_ ? glm::vec3(parent_->worldToLocal() * glm::vec4(world, 1.0f)) : world;
    changed();
}

void Transform::setRotation(const glm::quat& world) {
    localRotation_ = parent_ ? glm::inverse(parent_->rotation()) * world : world;
    changed();
}

void Transform::setPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    // The local position does not depend on this transform's own rotation, so one change after
    // both is the same as two.
    localRotation_ = parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation;
    localPosition_ =
        parent_ ? glm::vec3(parent_->worldToLocal() * glm::vec4(position, 1.0f)) : position;
    changed();
}

glm::vec3 Transform::eulerAngles() const {
    return glm::degrees(glm::eulerAngles(rotation()));
}

void Transform::setEulerAngles(const glm::vec3& degrees) {
    setRotation(glm::quat(glm::radians(degrees)));
}

glm::vec3 Transform::lossyScale() const {
    // Multiplies scales axis by axis and ignores rotation, so it is exact only while no rotation
    // in the chain turns an unevenly scaled axis. Parent (2,2,2) with local (1,3,1) gives (2,6,2).
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

// --- changes ----------------------------------------------------------------------------------

void Transform::changed() {
    // The whole subtree, even below transforms with nothing cached: a watched transform further
    // down must hear of every change, whether or not anyone read it since the last one.
    cached_ = 0;
    // While queued_ is set, further changes do not report the object again, so several setters in
    // a row cost one entry.
    if (watchers_ > 0 && !queued_) {
        queued_ = true;
        owner_->scene().noteMoved(*owner_);
    }
    for (Transform* child : children_) child->changed();
}

void Transform::unwatch() {
    assert(watchers_ > 0 && "unwatch without a matching watch");
    // The count stops at zero even where asserts are compiled out.
    if (watchers_ > 0) --watchers_;
}

// --- the tree ---------------------------------------------------------------------------------

void Transform::setParent(Transform* parent, bool keepWorldPose) {
    // Asking for the current parent, or for itself, changes nothing.
    if (parent == parent_ || parent == this) return;
    // Under one of its own descendants the tree would close into a loop, and every world pose
    // with it: refused, for the fault boundary to log, and the tree stays as it was.
    for (const Transform* up = parent; up; up = up->parent_)
        if (up == this)
            throw std::invalid_argument(owner_->name + " cannot go under " + parent->owner_->name +
                                        ", which is under it");
    // The world pose must be read before detaching, which clears the caches and the parent it is
    // computed from.
    glm::vec3 worldPos = position();
    glm::quat worldRot = rotation();
    detachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    owner_->refreshHierarchy();
    // Only position and rotation are kept: the local scale stays as it is, so the world size
    // follows the new parent. Both branches end in changed(), because the caches may have been
    // refilled since the detach.
    if (keepWorldPose)
        setPositionAndRotation(worldPos, worldRot);
    else
        changed();
}

// Looks at direct children only; among equal names the one attached first wins.
Transform* Transform::find(std::string_view childName) const {
    for (Transform* child : children_)
        if (child->gameObject().name == childName) return child;
    return nullptr;
}

void Transform::detachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    // Keeps the order of the remaining siblings, on which find() depends for duplicate names.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    owner_->refreshHierarchy();
    changed();
}

}  // namespace platform
