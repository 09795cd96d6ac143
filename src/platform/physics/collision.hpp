#pragma once
// What a contact event carries. Built by the physics world after its step, as plain data: the
// Refs read as empty once the objects they name are gone, so a Collision may be kept, but its
// contents describe one moment.

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/ref.hpp"

namespace platform {

class Collider;
class RigidBody;
class GameObject;

/// One point where two colliders touch.
struct ContactPoint {
    glm::vec3 point{0.0f};
    /// Unit normal pointing from the other collider towards this one (up, for a ball landing on
    /// the ground).
    glm::vec3 normal{0.0f};
    /// Distance between the surfaces along the normal: negative while they overlap.
    float separation = 0.0f;
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

/// A collision as seen by one side of it: onCollisionEnter on the components of one collider's
/// object (and its body's object) receives the other collider here.
struct Collision {
    /// The other collider.
    Ref<Collider> collider;
    /// The body the other collider belongs to; empty for a static collider.
    Ref<RigidBody> rigidbody;
    /// The other collider's object.
    Ref<GameObject> gameObject;
    std::vector<ContactPoint> contacts;
    /// This side's velocity minus the other's, taken just before the step in which they met.
    glm::vec3 relativeVelocity{0.0f};
    /// The impulse the contact gave this side during that step (along the contact normals).
    glm::vec3 impulse{0.0f};
};

}  // namespace platform
