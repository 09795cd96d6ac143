#pragma once
// Bullet shapes from collider shapes, with what the mass properties need (physics sources only).

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/collider.hpp"

namespace platform::physics_internal {

/// The values a collider's Bullet shape was built from, kept to notice edits.
struct ShapeKey {
    ColliderShape::Kind kind = ColliderShape::Kind::Box;
    glm::vec3 size{0.0f};
    float radius = 0.0f;
    float height = 0.0f;
    int direction = 1;
    std::vector<glm::vec3> points;
    glm::vec3 scale{1.0f};  // the object's world scale
};

ShapeKey keyOf(const ColliderShape& shape, const glm::vec3& scale);
/// Whether `shape` at `scale` is what `key` was made from.
bool sameShape(const ShapeKey& key, const ColliderShape& shape, const glm::vec3& scale);

struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    float volume = 0.0f;
    /// The shape's centre of volume in its own frame.
    glm::vec3 centroid{0.0f};
};

/// The Bullet shape for `key`. Sizes that make no shape (zero, negative, too few hull points) are
/// logged against `owner` and replaced by a 1 mm one, so the collider still exists.
BuiltShape buildShape(const ShapeKey& key, std::string_view owner);

}  // namespace platform::physics_internal
