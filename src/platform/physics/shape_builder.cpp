/*
 * Turns a collider's dimensions and world scale into a Bullet shape, along with the volume and
 * centroid used for mass properties. keyOf takes a snapshot of the inputs, sameShape compares it
 * with the collider's present values, and buildShape works from the snapshot alone, picking a
 * builder by kind. Dimensions too small to use are logged and replaced rather than refused, so the
 * collider still gets a shape.
 */
#include "platform/physics/shape_builder.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/base/log.hpp"
#include "platform/physics/bullet_math.hpp"

namespace platform::physics_internal {

namespace {

constexpr float kMinSize = 0.001f;
// Bullet puts a hull's margin outside its points; a thin one keeps ray hits and resting contacts
// close to the points while leaving GJK enough room to stay robust.
constexpr float kHullMargin = 0.01f;
constexpr float kPi = std::numbers::pi_v<float>;

// Also catches NaN and infinity. Negative values are replaced too, so callers take the absolute
// value first wherever a mirrored scale should still count as a size.
float positive(float value, std::string_view owner, const char* what) {
    if (std::isfinite(value) && value >= kMinSize) return value;
    log::warn("Physics", "collider on {}: {} {} makes no shape; using {}", owner, what, value,
              kMinSize);
    return kMinSize;
}

// The result indexes the scale vector, so it must stay within 0 to 2.
int axisOf(int direction, std::string_view owner) {
    if (direction >= 0 && direction <= 2) return direction;
    log::warn("Physics", "collider on {}: direction {} is not 0, 1 or 2; using 1 (y)", owner,
              direction);
    return 1;
}

/// The radius scale for a round shape along `axis`: the larger of the two other scales.
float crossScale(const glm::vec3& scale, int axis) {
    // Mirrored axes count by their size: scale (2, 1, -3) along y gives 3.
    const glm::vec3 s = glm::abs(scale);
    switch (axis) {
        case 0:
            return std::max(s.y, s.z);
        case 2:
            return std::max(s.x, s.y);
        default:
            return std::max(s.x, s.z);
    }
}

BuiltShape capsule(const ShapeKey& key, std::string_view owner) {
    const int axis = axisOf(key.direction, owner);
    const float r = positive(key.radius * crossScale(key.scale, axis), owner, "radius");
    const float h = std::abs(key.height * key.scale[axis]);
    // The height includes both round ends, while Bullet wants only the straight part: height 2
    // with radius 0.5 leaves 1. A height below the diameter leaves 0, which makes a ball, so a
    // small height needs no warning.
    const float cylinder = std::max(0.0f, h - 2.0f * r);
    BuiltShape built;
    switch (axis) {
        case 0:
            built.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            break;
        case 2:
            built.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            break;
        default:
            built.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            break;
    }
    // The straight part plus two half balls, which together make one full ball.
    built.volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
    return built;
}

BuiltShape cylinder(const ShapeKey& key, std::string_view owner) {
    const int axis = axisOf(key.direction, owner);
    const float r = positive(key.radius * crossScale(key.scale, axis), owner, "radius");
    const float h = positive(std::abs(key.height * key.scale[axis]), owner, "height");
    // Bullet takes half extents: the radius across and half the height along the axis, so radius
    // 0.5 and height 2 along y give (0.5, 1, 0.5).
    glm::vec3 half(r);
    half[axis] = h * 0.5f;
    BuiltShape built;
    switch (axis) {
        case 0:
            built.shape = std::make_unique<btCylinderShapeX>(toBt(half));
            break;
        case 2:
            built.shape = std::make_unique<btCylinderShapeZ>(toBt(half));
            break;
        default:
            built.shape = std::make_unique<btCylinderShape>(toBt(half));
            break;
    }
    built.volume = kPi * r * r * h;
    return built;
}

BuiltShape hull(const ShapeKey& key, std::string_view owner) {
    BuiltShape built;
    // Fewer than four points cannot enclose a volume. The tiny ball keeps both shape and volume
    // usable for the code that builds the body.
    if (key.points.size() < 4) {
        log::warn("Physics", "collider on {}: a convex hull needs 4 points, it has {}", owner,
                  key.points.size());
        built.shape = std::make_unique<btSphereShape>(kMinSize);
        built.volume = 4.0f / 3.0f * kPi * kMinSize * kMinSize * kMinSize;
        return built;
    }
    auto shape = std::make_unique<btConvexHullShape>();
    glm::vec3 lo(std::numeric_limits<float>::max());
    glm::vec3 hi(std::numeric_limits<float>::lowest());
    for (const glm::vec3& p : key.points) {
        const glm::vec3 scaled = p * key.scale;
        // Passing false puts off the bounds update, which is done once after the loop instead of
        // for each point.
        shape->addPoint(toBt(scaled), false);
        lo = glm::min(lo, scaled);
        hi = glm::max(hi, scaled);
    }
    shape->recalcLocalAabb();
    shape->optimizeConvexHull();
    shape->setMargin(kHullMargin);
    // The floor keeps a flat hull's volume above zero: a 2 by 3 sheet counts as 2 * 3 * 0.001 =
    // 0.006.
    const glm::vec3 extent = glm::max(hi - lo, glm::vec3(kMinSize));
    // The bounding box stands in for the hull when sharing out mass: good enough for props.
    built.volume = extent.x * extent.y * extent.z;
    // Hull points need not surround the origin, unlike the other shapes, which keep a zero
    // centroid. Points from 0 to 4 along x give 2.
    built.centroid = (lo + hi) * 0.5f;
    built.shape = std::move(shape);
    return built;
}

}  // namespace

// Values are stored as given, before any replacement, so a collider with a bad direction or size
// still matches its key and is not taken as edited.
ShapeKey keyOf(const ColliderShape& shape, const glm::vec3& scale) {
    ShapeKey key;
    key.kind = shape.kind;
    key.size = shape.size;
    key.radius = shape.radius;
    key.height = shape.height;
    key.direction = shape.direction;
    // The points are copied, so a later change to the collider's own list shows up as a
    // difference.
    if (shape.points) key.points = *shape.points;
    key.scale = scale;
    return key;
}

bool sameShape(const ShapeKey& key, const ColliderShape& shape, const glm::vec3& scale) {
    // Scale matters for every kind, and the comparison is exact: the slightest change counts as a
    // different shape.
    if (key.kind != shape.kind || key.scale != scale) return false;
    // Only the fields this kind uses are compared, so a changed radius on a box does not count as
    // an edit.
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            return key.size == shape.size;
        case ColliderShape::Kind::Sphere:
            return key.radius == shape.radius;
        case ColliderShape::Kind::Capsule:
        case ColliderShape::Kind::Cylinder:
            return key.radius == shape.radius && key.height == shape.height &&
                   key.direction == shape.direction;
        case ColliderShape::Kind::Convex:
            // No point list and an empty one count as the same, matching what keyOf stores for a
            // missing list.
            return shape.points ? key.points == *shape.points : key.points.empty();
    }
    return false;
}

BuiltShape buildShape(const ShapeKey& key, std::string_view owner) {
    switch (key.kind) {
        case ColliderShape::Kind::Box: {
            // A mirrored scale keeps its size: 2 at scale -1.5 becomes 3.
            const glm::vec3 s = glm::abs(key.size * key.scale);
            const glm::vec3 size(positive(s.x, owner, "size x"), positive(s.y, owner, "size y"),
                                 positive(s.z, owner, "size z"));
            BuiltShape built;
            // A box's margin sits inside its extents: the faces are where the size says.
            built.shape = std::make_unique<btBoxShape>(toBt(size * 0.5f));
            built.volume = size.x * size.y * size.z;
            return built;
        }
        case ColliderShape::Kind::Sphere: {
            const glm::vec3 s = glm::abs(key.scale);
            // A ball cannot stretch, so the largest scale wins: radius 0.5 at scale (1, 3, -2)
            // becomes 1.5.
            const float r = positive(key.radius * std::max({s.x, s.y, s.z}), owner, "radius");
            BuiltShape built;
            built.shape = std::make_unique<btSphereShape>(r);
            built.volume = 4.0f / 3.0f * kPi * r * r * r;
            return built;
        }
        case ColliderShape::Kind::Capsule:
            return capsule(key, owner);
        case ColliderShape::Kind::Cylinder:
            return cylinder(key, owner);
        case ColliderShape::Kind::Convex:
            return hull(key, owner);
    }
    // Reached only when the kind holds a value outside the enum; the return above covers each
    // named kind.
    return hull(key, owner);
}

}  // namespace platform::physics_internal
