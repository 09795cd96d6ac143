// Colliders in the world: registration, the queue of colliders to look at again, and placement:
// finding a collider's body, building its shape, and putting it either into its body's compound
// shape (a solid part) or into the world as a loose actor of its own (a static collider, or a
// trigger, which may ride on a body).
//
//   registration   addCollider, removeCollider, forgetCollider
//   the queue      queue, queueSubtree, placeQueued
//   placement      place (ownerOf, keep), unplace, makeLooseActor
//   poses          posePending

#include <algorithm>
#include <cassert>

#include "platform/base/log.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/bullet_math.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/world_state.hpp"

namespace platform::physics_internal {

namespace {

/// A point of a transform's local space carried up the tree, with the rotation and scale
/// gathered on the way.
struct Carried {
    glm::vec3 position;
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

/// `point` of `t`'s local space carried up to `top` (exclusive; nullptr: the world). The same
/// composition as Transform::localToWorld, without building matrices.
Carried carry(const Transform& t, glm::vec3 point, const Transform* top = nullptr) {
    Carried out;
    for (const Transform* at = &t; at != top; at = at->parent()) {
        point = at->localPosition + at->localRotation * (at->localScale * point);
        out.rotation = at->localRotation * out.rotation;
        out.scale *= at->localScale;
    }
    out.position = point;
    return out;
}

/// A hash of the objects above `t`, to notice re-parenting.
std::uint64_t ancestryOf(const Transform& t) {
    std::uint64_t h = 1469598103934665603ull;
    for (const Transform* p = t.parent(); p; p = p->parent())
        h = (h ^ p->gameObject().handle().serial) * 1099511628211ull;
    return h;
}

/// Where a collider goes: into its body (pose in the body object's frame) or into the world.
struct Placement {
    bool solidPart = false;
    glm::vec3 scale{1.0f};
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 worldPosition{0.0f};
    glm::quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// A solid part's pose and scale come from the chain below its body, so they do not change as the
/// body moves; anything else is placed in the world.
Placement placementOf(const Transform& transform, const glm::vec3& center,
                      const Transform* bodyTransform, bool solidPart) {
    Placement p;
    p.solidPart = solidPart;
    if (solidPart) {
        const Carried below = carry(transform, center, bodyTransform);
        const glm::vec3 bodyScale = bodyTransform->lossyScale();
        p.localPosition = bodyScale * below.position;
        p.localRotation = below.rotation;
        p.scale = bodyScale * below.scale;
    } else {
        const Carried placed = carry(transform, center);
        p.scale = placed.scale;
        p.worldPosition = placed.position;
        p.worldRotation = placed.rotation;
    }
    return p;
}

}  // namespace

// --- registration ---------------------------------------------------------------------------

void WorldState::addCollider(Collider& component) {
    const std::uint64_t serial = component.handle().serial;
    assert(!colliders.count(serial) && "a collider joins its world once per onEnable");
    GameObject& object = component.gameObject();
    auto reg = std::make_unique<ColliderReg>();
    reg->component = component;
    reg->owner = object;
    ColliderReg& r = *reg;
    colliders[serial] = std::move(reg);
    object.transform().watch();
    collidersOn[object.handle().serial].push_back(&r);
    queue(r);
    structureDirty = true;
}

void WorldState::removeCollider(Collider& component) {
    if (auto it = colliders.find(component.handle().serial); it != colliders.end())
        forgetCollider(it);
}

void WorldState::forgetCollider(
    std::map<std::uint64_t, std::unique_ptr<ColliderReg>>::iterator it) {
    ColliderReg& reg = *it->second;
    unplace(reg);
    const std::uint64_t ownerSerial = serialOf(reg.owner);
    if (auto on = collidersOn.find(ownerSerial); on != collidersOn.end()) {
        std::erase(on->second, &reg);
        if (on->second.empty()) collidersOn.erase(on);
    }
    if (GameObject* owner = reg.owner.get()) owner->transform().unwatch();
    // The queues name colliders by serial: a forgotten one is simply not found there.
    colliders.erase(it);
    structureDirty = true;
}

ColliderReg* WorldState::attachedCollider(std::uint64_t serial) const {
    auto it = colliders.find(serial);
    assert(it != colliders.end() && "a body lists only registered colliders as attached");
    return it == colliders.end() ? nullptr : it->second.get();
}

// --- the queue --------------------------------------------------------------------------------

void WorldState::queue(ColliderReg& reg) {
    if (reg.queued) return;
    reg.queued = true;
    queued.push_back(reg.serial());
}

void WorldState::queueSubtree(const GameObject& root) {
    if (auto it = collidersOn.find(root.handle().serial); it != collidersOn.end()) {
        for (ColliderReg* reg : it->second) {
            reg->lookForBody = true;
            queue(*reg);
        }
    }
    for (const Transform* child : root.transform().children()) queueSubtree(child->gameObject());
}

void WorldState::placeQueued() {
    if (queued.empty()) return;
    // In creation order, as a pass over every collider would go: the same Bullet world each run.
    std::vector<std::uint64_t> now;
    now.swap(queued);
    std::sort(now.begin(), now.end());
    for (std::uint64_t serial : now) {
        auto it = colliders.find(serial);
        if (it == colliders.end()) continue;  // left the world since it was queued
        it->second->queued = false;
        if (!it->second->component) {
            log::error("Physics", "a collider of scene '{}' went without leaving its world",
                       sceneName);
            assert(false && "a Collider was destroyed without its onDisable/onDestroy hooks");
            forgetCollider(it);
            continue;
        }
        place(*it->second);
    }
}

// --- placement --------------------------------------------------------------------------------

WorldState::Owner WorldState::ownerOf(const ColliderReg& reg, const Transform& transform,
                                      std::uint64_t ancestry) const {
    // Its own object's body or the nearest parent's, if in this world. Looked up again only when
    // bodies came or went above it or the object moved in the tree.
    if (!reg.lookForBody && reg.placed && reg.ancestry == ancestry)
        return {reg.body, reg.bodyDepth};
    Owner owner;
    for (const Transform* t = &transform; t; t = t->parent(), ++owner.depth) {
        auto* rb = t->gameObject().getComponent<RigidBody>();
        if (rb && findBody(rb->handle().serial)) {
            owner.body = *rb;
            return owner;
        }
    }
    return {};
}

void WorldState::place(ColliderReg& reg) {
    Collider& collider = *reg.component;
    GameObject& object = collider.gameObject();
    const Transform& transform = object.transform();

    const std::uint64_t ancestry = ancestryOf(transform);
    const auto [body, bodyDepth] = ownerOf(reg, transform, ancestry);
    const Transform* bodyTransform = nullptr;
    if (serialOf(body) != 0) {
        bodyTransform = &transform;
        for (int i = 0; i < bodyDepth; ++i) bodyTransform = bodyTransform->parent();
    }
    const bool trigger = collider.isTrigger;
    const bool solidPart = serialOf(body) != 0 && !trigger;
    const Placement where = placementOf(transform, collider.center, bodyTransform, solidPart);
    if (!solidPart) {
        reg.targetPosition = where.worldPosition;
        reg.targetRotation = where.worldRotation;
    }

    const ColliderShape shape = collider.shape();
    const bool shapeChanged = !reg.placed || !sameShape(reg.key, shape, where.scale);
    const bool moved = solidPart && (where.localPosition != reg.localPosition ||
                                     where.localRotation != reg.localRotation);
    const int layer = validLayer(object.layer);
    reg.ancestry = ancestry;
    reg.bodyDepth = bodyDepth;
    reg.lookForBody = false;

    if (!shapeChanged && !moved && reg.body == body && reg.trigger == trigger) {
        keep(reg, layer);
        return;
    }

    unplace(reg);
    if (shapeChanged) {
        reg.key = keyOf(shape, where.scale);
        reg.built = buildShape(reg.key, object.name);
    }
    reg.body = body;
    reg.trigger = trigger;
    reg.layer = layer;
    reg.localPosition = where.localPosition;
    reg.localRotation = where.localRotation;
    reg.placed = true;
    BodyReg* owner = findBody(body);
    assert((owner || !reg.onBody()) && "a collider is placed only on a body in its world");
    if (owner) owner->attached.insert(reg.serial());
    if (solidPart)
        markDirty(*owner);
    else
        makeLooseActor(reg);
}

void WorldState::keep(ColliderReg& reg, int layer) {
    if (layer != reg.layer) {
        // A layer change needs no rebuild: the filters read the part's layer.
        reg.layer = layer;
        if (reg.collision) reg.actor.parts.front().layer = layer;
        if (BodyReg* b = reg.solidPart() ? findBody(reg.body) : nullptr)
            for (Part& p : b->actor.parts)
                if (p.serial() == reg.serial()) p.layer = layer;
    }
    if (reg.collision && !reg.posePending &&
        (reg.targetPosition != reg.worldPosition || reg.targetRotation != reg.worldRotation)) {
        reg.posePending = true;
        posesPending.push_back(reg.serial());
    }
}

void WorldState::unplace(ColliderReg& reg) {
    if (!reg.placed) return;
    reg.placed = false;
    if (BodyReg* body = findBody(reg.body)) {
        body->attached.erase(reg.serial());
        // Its body must let go of the shape before the shape can change or go.
        if (reg.solidPart()) markDirty(*body);
    }
    if (reg.collision) {
        world.removeCollisionObject(reg.collision.get());
        reg.collision.reset();
    }
}

void WorldState::makeLooseActor(ColliderReg& reg) {
    reg.actor = Actor{};
    reg.actor.kind = reg.trigger ? Actor::Kind::Trigger : Actor::Kind::Static;
    reg.actor.body = reg.body;
    reg.actor.parts.push_back(Part{reg.component, reg.layer});

    auto collision = std::make_unique<btCollisionObject>();
    collision->setCollisionShape(reg.built.shape.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (reg.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A trigger riding on a body is moved every step, like a kinematic object.
    if (reg.onBody())
        flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
    collision->setCollisionFlags(flags);
    // A static collider sleeps, as Bullet's static bodies do: its bounding box is updated only
    // when it moves (posePending), and the other side of any pair it is in is awake.
    collision->setActivationState(reg.onBody() ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    collision->setUserPointer(&reg.actor);
    collision->setFriction(reg.component->friction);

    reg.worldPosition = reg.targetPosition;
    reg.worldRotation = reg.targetRotation;
    collision->setWorldTransform(toBt(reg.worldPosition, reg.worldRotation));
    collision->setInterpolationWorldTransform(collision->getWorldTransform());
    world.addCollisionObject(collision.get());
    reg.collision = std::move(collision);
}

// --- poses ----------------------------------------------------------------------------------

void WorldState::posePending() {
    // Static colliders and triggers that placement found moved.
    std::sort(posesPending.begin(), posesPending.end());
    for (std::uint64_t serial : posesPending) {
        auto it = colliders.find(serial);
        if (it == colliders.end()) continue;
        ColliderReg& reg = *it->second;
        reg.posePending = false;
        if (!reg.collision) continue;
        reg.collision->setWorldTransform(toBt(reg.targetPosition, reg.targetRotation));
        world.updateSingleAabb(reg.collision.get());
        reg.worldPosition = reg.targetPosition;
        reg.worldRotation = reg.targetRotation;
    }
    posesPending.clear();
}

}  // namespace platform::physics_internal
