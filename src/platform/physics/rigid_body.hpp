#pragma once
// RigidBody: puts its object (and the colliders on it and under it) under the physics world's
// control. A dynamic body's world pose is written to its object's Transform after every step; a
// kinematic body follows its Transform instead and pushes dynamic bodies out of the way.
//
// Pose rule: the step writes the world pose, so a body on a child object keeps its place in the
// world when its parent moves (a parent does not carry a dynamic body). Moving a body's Transform
// from game code teleports it at the next step, keeping its velocity.
//
// The fields take effect at the next step, or at once when a velocity or force call needs them
// (so unfreezing rotation and then adding a torque in the same fixedUpdate works). Velocities and
// forces act on the live body: on a body that is not in a world (inactive object, disabled
// component) they read zero and do nothing, and a kinematic body takes no forces or set
// velocities. Sleeping is off, so the same inputs always give the same trajectory.

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "platform/core/component.hpp"

namespace platform {

/// How a force or torque call applies.
enum class ForceMode {
    Force,          ///< a force (N) acting over the coming step: dv = F dt / m
    Impulse,        ///< an impulse (N s) applied at once: dv = J / m
    Acceleration,   ///< an acceleration acting over the step, whatever the mass: dv = a dt
    VelocityChange  ///< a change of velocity applied at once, whatever the mass
};

/// Motions the solver leaves out, as bits along the world axes. Combine with |.
enum class RigidbodyConstraints : std::uint8_t {
    None = 0,
    FreezePositionX = 1 << 0,
    FreezePositionY = 1 << 1,
    FreezePositionZ = 1 << 2,
    FreezeRotationX = 1 << 3,
    FreezeRotationY = 1 << 4,
    FreezeRotationZ = 1 << 5,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) |
                                             static_cast<std::uint8_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) &
                                             static_cast<std::uint8_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(
        ~static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(RigidbodyConstraints::FreezeAll));
}
/// True when every bit of `flags` is set in `set`.
constexpr bool hasAll(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (set & flags) == flags;
}

class RigidBody final : public Behaviour<RigidBody> {
  public:
    /// Kilograms; must be positive (a non-positive mass is used as 1e-3 and logged).
    float mass = 1.0f;
    /// Linear drag: each step the velocity is scaled by max(0, 1 - drag * dt).
    float drag = 0.0f;
    /// Angular drag, applied like `drag`.
    float angularDrag = 0.05f;
    /// Follows its Transform instead of being simulated.
    bool isKinematic = false;
    bool useGravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    /// Rad/s; the angular velocity is clamped to it around every step. The world's solver cannot
    /// turn a body faster than a quarter turn per step (78.5 rad/s at 0.02 s) in any case.
    float maxAngularVelocity = 7.0f;
    /// In the object's local space; when unset, the volume-weighted centre of the colliders.
    std::optional<glm::vec3> centerOfMass;

    /// Sets or clears all three rotation freezes.
    void setFreezeRotation(bool freeze);
    bool freezeRotation() const {
        return hasAll(constraints, RigidbodyConstraints::FreezeRotation);
    }

    /// World velocity of the centre of mass (m/s).
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& velocity);
    /// World angular velocity (rad/s).
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& angularVelocity);
    /// The centre of mass in world space (the object's position when the body is not in a world).
    glm::vec3 worldCenterOfMass() const;

    /// A force through the centre of mass, in world axes.
    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// A force through the centre of mass, in the object's axes.
    void addRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// A torque in world axes (Acceleration and VelocityChange ignore the inertia as well).
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    /// A torque in the object's axes.
    void addRelativeTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    /// A force at a world point: the force through the centre of mass plus the torque
    /// (point - centre) x force, both in `mode`.
    void addForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                            ForceMode mode = ForceMode::Force);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
};

}  // namespace platform
