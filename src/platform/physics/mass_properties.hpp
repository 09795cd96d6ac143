#pragma once
// The mass properties of a body made of several solid parts: where its centre of mass is, how
// its mass is shared out, and its inertia about that centre. Plain arithmetic on plain values, so
// the physics world's body building and its tests use the same function.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform::physics_internal {

/// One solid part as the body sees it.
struct MassPart {
    /// The part's frame in the body object's frame (scaled).
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// The part's centre of volume in its own frame, and its volume.
    glm::vec3 centroid{0.0f};
    float volume = 0.0f;
};

struct MassProperties {
    /// In the body object's frame.
    glm::vec3 centerOfMass{0.0f};
    /// Each part's share of the mass, in the parts' order.
    std::vector<float> shares;
    /// The diagonal of the inertia tensor about the centre of mass, in the body object's axes
    /// (what Bullet takes), never below a millionth of the mass.
    glm::vec3 inertia{0.0f};
};

/// A part's principal moments for a given mass, in its own frame (the shape knows them).
using PartInertia = std::function<glm::vec3(std::size_t part, float mass)>;

/// The body's mass properties. The mass is shared by volume (evenly when no part has any); the
/// centre of mass is `centerOfMass` when given (in the body object's frame, scaled), else the
/// volume-weighted centre of the parts. Each part's inertia is turned into the body's axes and
/// moved to the centre of mass (parallel axes). A body with no parts is a 0.5 m ball's.
MassProperties massProperties(std::span<const MassPart> parts, float mass,
                              const std::optional<glm::vec3>& centerOfMass,
                              const PartInertia& partInertia);

}  // namespace platform::physics_internal
