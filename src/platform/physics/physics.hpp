#pragma once
// The physics bridge in one include: the components (RigidBody, the colliders, the joints), the
// event data, and Physics, the scene-wide settings and queries.
//
// Physics holds the project's physics settings (layer names, which layers collide, whether
// queries hit triggers), which outlive scenes, and acts on the open scene's world for queries.

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/physics/box_collider.hpp"
#include "platform/physics/capsule_collider.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/collision.hpp"
#include "platform/physics/configurable_joint.hpp"
#include "platform/physics/convex_collider.hpp"
#include "platform/physics/cylinder_collider.hpp"
#include "platform/physics/hinge_joint.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/raycast_hit.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/physics/sphere_collider.hpp"

namespace platform {

class Physics {
  public:
    static constexpr int kLayerCount = 32;
    static constexpr int kDefaultLayer = 0;
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr std::uint32_t kAllLayers = 0xffffffffu;
    /// Every layer but "Ignore Raycast".
    static constexpr std::uint32_t kDefaultRaycastLayers =
        kAllLayers & ~(1u << kIgnoreRaycastLayer);
    /// Longer rays are cut to this (an unbounded ray is this long).
    static constexpr float kMaxRayLength = 100000.0f;

    // --- layers: "Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5,
    //     "Motorcycle" 8, "Ragdoll" 9, and any registered by name ---
    /// The layer's name, or "" for an unnamed or invalid layer.
    static std::string layerToName(int layer);
    /// The layer with that name, or -1.
    static int nameToLayer(std::string_view name);
    /// Names the first unnamed layer from 10 up (or returns the layer that already has the
    /// name); -1 and an error line when all are taken.
    static int addLayer(std::string_view name);
    /// The mask of the named layers (unknown names add nothing).
    static std::uint32_t getMask(std::initializer_list<std::string_view> names);

    // --- what collides: a global layer-pair matrix and single collider pairs. Both apply from
    //     the next step, to pairs already touching as well; they cover triggers too ---
    static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool getIgnoreLayerCollision(int layerA, int layerB);
    /// Whether colliders on the two layers meet (false for an invalid layer).
    static bool layersCollide(int layerA, int layerB);
    /// Ignores contacts between these two colliders, in their scene's world, until they are
    /// destroyed (disabling them keeps the setting).
    static void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool getIgnoreCollision(const Collider& a, const Collider& b);

    // --- queries, against the open scene's world as of its last step (plus colliders enabled
    //     since) ---
    /// The nearest collider hit by the ray within `maxDistance` on the layers of `layerMask`;
    /// fills `hit` when given. Trigger colliders count when queriesHitTriggers is set. A ray that
    /// starts inside a collider does not hit it.
    static bool raycast(const glm::vec3& origin, const glm::vec3& direction,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        std::uint32_t layerMask = kDefaultRaycastLayers, RaycastHit* hit = nullptr);

    /// Whether queries hit trigger colliders.
    static bool queriesHitTriggers;

    /// Back to the project's settings: the named layers above, every pair of layers colliding,
    /// queries hitting triggers (a new launch; tests).
    static void restoreDefaults();
};

}  // namespace platform
