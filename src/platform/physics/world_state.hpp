#pragma once
// Inside a physics world: the Bullet objects and what each one stands for. Only the physics
// sources include this header (it brings in Bullet).
//
// Ownership: WorldState owns every Bullet object it makes. Each registration names its component
// by Ref alone and is keyed by that component's serial, in ordered maps, so every walk goes in
// creation order and two identical scenes build identical Bullet worlds. Bullet's user pointer on
// a collision object points at its Actor, a record of ours that names components by Ref, never at
// a game object.
//
// Invariants (asserted where they are relied on):
//   - when Bullet steps or answers a query, every registration has been brought up to date
//     (sync), so no Bullet object refers to a shape or body that has gone;
//   - a registration's component is alive: components leave the world in onDisable/onDestroy;
//   - a placed solid part or rider is listed in its body's `attached`, and that body is
//     registered; a body in the world has its btRigidBody;
//   - every collision object in the world carries the Actor of its registration.
//
// What a sync looks at: every body and joint (a scene has few), but only the colliders that may
// have changed: new ones, those whose Transform (or an ancestor's) moved, those a body came or
// went under, riders (triggers on a body, placed in the world every step), and all of them when a
// Tracked field was edited anywhere (trackedEdits). Static track pieces cost nothing per step.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/ref.hpp"
#include "platform/physics/joint.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/physics/shape_builder.hpp"

namespace platform {
class Collider;
struct RaycastHit;
class GameObject;
class Scene;
class Transform;
}  // namespace platform

namespace platform::physics_internal {

/// The serial a registration is keyed by.
template <class T>
std::uint64_t serialOf(const Ref<T>& ref) {
    return ref.handle().serial;
}

/// One collider's share of an actor.
struct Part {
    Ref<Collider> collider;
    int layer = 0;
    std::uint64_t serial() const { return serialOf(collider); }
};

/// What one Bullet collision object stands for.
struct Actor {
    enum class Kind : unsigned char { Static, Trigger, Body };
    Kind kind = Kind::Static;
    /// The body this actor is, or the body a trigger rides on; empty for a static collider.
    Ref<RigidBody> body;
    /// A body that is simulated (not kinematic).
    bool dynamic = false;
    /// A body's solid colliders in compound child order; otherwise the one collider.
    std::vector<Part> parts;

    bool onBody() const { return serialOf(body) != 0; }
    /// The part a contact or ray hit names by its compound child index (bodies), or the one.
    const Part* part(int childIndex) const {
        if (kind != Kind::Body) return parts.empty() ? nullptr : &parts.front();
        if (childIndex < 0 || childIndex >= static_cast<int>(parts.size())) return nullptr;
        return &parts[static_cast<std::size_t>(childIndex)];
    }
};

inline const Actor* actorOf(const btCollisionObject* object) {
    return object ? static_cast<const Actor*>(object->getUserPointer()) : nullptr;
}

/// Whether two actors can ever touch, as far as the broadphase is concerned.
bool mayMeet(const Actor& a, const Actor& b);

struct ColliderReg {
    Ref<Collider> component;
    /// The object it sits on: its Transform is watched while the collider is in the world.
    Ref<GameObject> owner;
    bool placed = false;
    /// On the list of colliders the next sync places again.
    bool queued = false;
    /// Its body must be looked for again (first placement, a body came or went above it).
    bool lookForBody = true;
    // As built:
    Ref<RigidBody> body;  // the body it belongs to (a solid part, or a trigger riding on it)
    bool trigger = false;
    int layer = 0;
    ShapeKey key;
    BuiltShape built;
    glm::vec3 localPosition{0.0f};  // a solid part's pose in its body object's frame
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // A static collider or a trigger is an actor of its own:
    Actor actor;
    std::unique_ptr<btCollisionObject> collision;
    bool posePending = false;       // on the list of loose actors whose pose goes to Bullet
    glm::vec3 worldPosition{0.0f};  // as given to Bullet
    glm::quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 targetPosition{0.0f};  // from the Transform at the last placement
    glm::quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Which body it belongs to only changes when bodies come or go above it or the object moves
    // in the tree: the answer is kept with a hash of the ancestry it was found in.
    std::uint64_t ancestry = 0;
    int bodyDepth = 0;  // levels up to the body's object

    std::uint64_t serial() const { return serialOf(component); }
    bool onBody() const { return serialOf(body) != 0; }
    bool solidPart() const { return onBody() && !trigger; }
};

/// The RigidBody fields as last given to Bullet.
struct BodySettings {
    float mass = 0.0f;
    float drag = -1.0f;
    float angularDrag = -1.0f;
    bool kinematic = false;
    bool gravity = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    std::optional<glm::vec3> centerOfMass;
};

struct BodyReg {
    Ref<RigidBody> component;
    Actor actor;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;  // the shape of a body with no solid collider
    std::unique_ptr<btRigidBody> body;
    bool inWorld = false;
    bool dirty = true;  // its parts or mass properties need building
    /// The colliders placed on it (solid parts and riders), by serial: compound child order.
    std::set<std::uint64_t> attached;
    BodySettings settings;
    /// The centre of mass in the object's frame: where the Bullet body's origin sits.
    glm::vec3 com{0.0f};
    std::uint32_t comVersion = 0;
    /// The Transform's world pose as the world last wrote or read it; any other value means game
    /// code moved the object.
    glm::vec3 writtenPosition{0.0f};
    glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 pendingAcceleration{0.0f};
    glm::vec3 pendingAngularAcceleration{0.0f};
    glm::vec3 velocityBeforeStep{0.0f};

    std::uint64_t serial() const { return serialOf(component); }
    bool kinematic() const { return settings.kinematic; }
};

struct JointReg {
    Ref<Joint> component;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    Ref<RigidBody> own;  // the bodies it was made between (connected empty: the world)
    Ref<RigidBody> connected;
    bool collisionsOff = false;
    // The joint's frame in its own object's frame and in the connected object's frame (or in the
    // world), fixed when the joint is first made.
    bool framed = false;
    btTransform frameInOwn = btTransform::getIdentity();
    btTransform frameInConnected = btTransform::getIdentity();
    std::uint32_t ownComVersion = 0;
    std::uint32_t connectedComVersion = 0;
    /// The motions as last given to the constraint (set again only when the joint's fields change).
    std::optional<JointAxes> applied;
    bool warned = false;
};

/// A pair of colliders, lower serial first.
struct PairKey {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    auto operator<=>(const PairKey&) const = default;
};
inline PairKey pairKey(std::uint64_t x, std::uint64_t y) {
    return x < y ? PairKey{x, y} : PairKey{y, x};
}

/// The two sides of a pair as they were when it was seen (a = lower serial).
struct PairSides {
    Ref<Collider> a, b;
    Ref<RigidBody> bodyA, bodyB;
};

struct WorldState;

/// Bullet's world with one addition: after narrowphase, contact points between colliders that
/// must not meet (layer matrix, ignored pairs) are dropped before the solver sees them. Doing it
/// per point each step makes changes apply to pairs already touching, and to single colliders
/// inside a compound body.
class FilteredWorld final : public btDiscreteDynamicsWorld {
  public:
    FilteredWorld(WorldState& state, btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                  btConstraintSolver* solver, btCollisionConfiguration* configuration)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), state_(state) {}
    void performDiscreteCollisionDetection() override;

  private:
    WorldState& state_;
};

/// Keeps pairs that can never matter out of the broadphase (static with static, a body with its
/// own triggers, kinematic with static solids).
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override;
};

struct WorldState {
    /// The world of `scene`, which outlives it (the scene owns the PhysicsWorld).
    explicit WorldState(Scene& scene);
    ~WorldState();
    WorldState(const WorldState&) = delete;
    WorldState& operator=(const WorldState&) = delete;

    Scene& scene;
    std::string sceneName;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    FilteredWorld world{*this, &dispatcher, &broadphase, &solver, &configuration};
    PairFilter pairFilter;

    std::map<std::uint64_t, std::unique_ptr<BodyReg>> bodies;
    std::map<std::uint64_t, std::unique_ptr<ColliderReg>> colliders;
    std::map<std::uint64_t, std::unique_ptr<JointReg>> joints;
    /// The colliders on each watched object, by the object's serial.
    std::unordered_map<std::uint64_t, std::vector<ColliderReg*>> collidersOn;
    /// Colliders the next sync places again, and loose actors whose pose goes to Bullet, by
    /// serial (one that leaves the world meanwhile is simply not found).
    std::vector<std::uint64_t> queued;
    std::vector<std::uint64_t> posesPending;
    /// trackedEdits() when every collider was last looked at.
    std::uint64_t seenEdits = 0;
    std::set<PairKey> ignoredPairs;
    /// Trigger pairs overlapping after the last step, sorted by key.
    std::vector<std::pair<PairKey, PairSides>> overlapping;
    /// Solid pairs in contact after the last step, sorted.
    std::vector<PairKey> touching;
    bool structureDirty = true;
    std::uint64_t steps = 0;
    /// Set by a benchmark weighing the engine against Bullet alone: the thread's CPU seconds
    /// inside Bullet's own step add up there.
    double* bulletSeconds = nullptr;
    /// Expires with the world: event delivery checks it after each call into game code, which
    /// may unload the scene.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    // --- what a sync looks at --- world_sync.cpp
    /// `full`: every field and pose (before a step); otherwise only components enabled or
    /// disabled since (before a query), and only when there are any.
    void sync(bool full);
    /// The body's registration with its fields applied, or nullptr when it is not in the world.
    BodyReg* liveBody(const RigidBody& body);
    /// The joint's registration when its constraint is in the world.
    JointReg* liveJoint(const Joint& joint);

    // --- colliders --- world_colliders.cpp
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    /// Puts a collider on the list the next sync places again.
    void queue(ColliderReg& reg);
    /// Queues the colliders on the objects of `root`'s subtree (a body came under them).
    void queueSubtree(const GameObject& root);

    // --- bodies --- world_bodies.cpp
    void addBody(RigidBody& body);
    void removeBody(RigidBody& body);
    BodyReg* findBody(std::uint64_t serial) const;
    BodyReg* findBody(const Ref<RigidBody>& body) const { return findBody(serialOf(body)); }
    /// A collider its body lists as attached (always registered: unplace takes it off the list).
    ColliderReg* attachedCollider(std::uint64_t serial) const;

    // --- joints --- world_joints.cpp
    void addJoint(Joint& joint);
    void removeJoint(const Joint& joint);
    /// Takes a joint's constraint out of the world (breakJoint; the registration stays).
    void dropConstraint(const Joint& joint);

    // --- the step --- physics_world.cpp
    void step(float dt);

    // --- filtering and events --- world_events.cpp
    bool isIgnored(std::uint64_t a, std::uint64_t b) const;
    void setIgnored(std::uint64_t a, std::uint64_t b, bool ignore);
    /// Whether two parts of two actors may touch this step.
    bool partsMeet(const Actor& x, const Part& a, const Actor& y, const Part& b) const;
    void filterContacts();
    void collectAndDeliverEvents();

    // --- queries --- world_queries.cpp
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 std::uint32_t layerMask, bool hitTriggers, RaycastHit* hit);

  private:
    // world_sync.cpp
    void takeMoved(bool full);
    /// Bodies and joints whose components went without their hooks (a broken invariant).
    void dropOrphans();
    std::vector<Handle> moved_;  // reused by takeMoved

    // world_colliders.cpp
    void placeQueued();
    void place(ColliderReg& reg);
    /// The body a collider belongs to, and how many levels up the tree its object is.
    struct Owner {
        Ref<RigidBody> body;
        int depth = 0;
    };
    Owner ownerOf(const ColliderReg& reg, const Transform& transform, std::uint64_t ancestry) const;
    /// A placed collider that keeps its shape and body: its layer and pose brought up to date.
    void keep(ColliderReg& reg, int layer);
    void unplace(ColliderReg& reg);
    void makeLooseActor(ColliderReg& reg);
    void posePending();
    void forgetCollider(std::map<std::uint64_t, std::unique_ptr<ColliderReg>>::iterator it);

    // world_bodies.cpp
    void markDirty(BodyReg& body);
    void applySettings(BodyReg& body);
    void rebuildBody(BodyReg& body);
    void dropBody(BodyReg& body);
    void syncBodyPoses();
    void writeBodyPoses();
    std::vector<std::pair<int, BodyReg*>> written_;  // reused by writeBodyPoses

    // world_joints.cpp
    void syncJoints();
    void syncJoint(JointReg& reg);
    void makeConstraint(JointReg& reg, Joint& joint, BodyReg& own, BodyReg* connected);
    void removeConstraint(JointReg& reg);
};

/// A layer number the matrix can index (invalid ones count as Default).
int validLayer(int layer);

}  // namespace platform::physics_internal
