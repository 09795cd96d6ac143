#pragma once
// Collider: the shape of an object for the physics world. A collider belongs to the rigid body on
// its own object or on the nearest parent that has one (several colliders under one body make
// one compound shape, each at its pose relative to the body); with no body up the tree it is
// static. A trigger collider has no contact response: it reports overlaps (onTriggerEnter and
// onTriggerExit) instead. The collider takes the layer of its object.
//
// Shape sizes are in the object's local units: the object's scale (and its parents') applies.
// Edits to the fields take effect at the next physics step. The fields that shape the collider
// are Tracked: the world notices that something was edited without reading every collider each
// step.

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.hpp"
#include "platform/core/tracked.hpp"

namespace platform {

class RigidBody;

/// The shape a collider asks the physics world for, in its object's local units.
struct ColliderShape {
    enum class Kind : unsigned char { Box, Sphere, Capsule, Cylinder, Convex };
    Kind kind = Kind::Box;
    glm::vec3 size{1.0f};  // Box: full edge lengths
    float radius = 0.5f;   // Sphere, Capsule, Cylinder
    float height = 1.0f;   // Capsule (end to end, caps included), Cylinder
    int direction = 1;     // Capsule, Cylinder: the long axis, 0 = x, 1 = y, 2 = z
    const std::vector<glm::vec3>* points = nullptr;  // Convex: the hull's points
};

class Collider : public Component {
  public:
    /// Reports overlaps instead of colliding.
    Tracked<bool> isTrigger = false;
    /// The shape's centre in the object's local space.
    Tracked<glm::vec3> center = glm::vec3(0.0f);
    /// Surface grip; two touching surfaces grip with the product of theirs. A body made of
    /// several colliders grips with the largest of them. Read when the collider enters the world.
    float friction = 0.6f;

    /// The body this collider belongs to: this object's RigidBody, or the nearest parent's; empty
    /// for a static collider. Disabled bodies do not count.
    Ref<RigidBody> attachedRigidbody() const;

    /// What the physics world builds for this collider.
    virtual ColliderShape shape() const = 0;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
};

}  // namespace platform
