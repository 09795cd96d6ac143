// Ray casts against a world. Layers are tested per collider, so one collider of a compound body
// can be on a layer the mask leaves out while its neighbour is hit.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/bullet_math.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/raycast_hit.hpp"
#include "platform/physics/world_state.hpp"

namespace platform::physics_internal {

namespace {

bool onMask(std::uint32_t mask, int layer) {
    return (mask >> static_cast<unsigned>(layer)) & 1u;
}

struct NearestHit final : btCollisionWorld::RayResultCallback {
    std::uint32_t mask = 0;
    bool hitTriggers = true;
    const Actor* actor = nullptr;
    const Part* part = nullptr;
    btVector3 normal{0, 0, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Actor* a = actorOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!a || (a->kind == Actor::Kind::Trigger && !hitTriggers)) return false;
        for (const Part& p : a->parts)
            if (onMask(mask, p.layer)) return true;
        return false;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        const Actor* a = actorOf(r.m_collisionObject);
        // A compound's child hit names the child in the triangle index.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const Part* p = a ? a->part(child) : nullptr;
        if (!p || !onMask(mask, p->layer) || r.m_hitFraction > m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        actor = a;
        part = p;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

}  // namespace

bool WorldState::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                         std::uint32_t layerMask, bool hitTriggers, RaycastHit* hit) {
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !std::isfinite(length) || !(maxDistance > 0.0f)) return false;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z))
        return false;
    const float distance = std::min(maxDistance, Physics::kMaxRayLength);
    const glm::vec3 to = origin + direction / length * distance;

    sync(false);
    NearestHit callback;
    callback.mask = layerMask;
    callback.hitTriggers = hitTriggers;
    // Bullet's default ray test against convex shapes can miss a box face by centimetres.
    callback.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    world.rayTest(toBt(origin), toBt(to), callback);
    if (!callback.hasHit() || !callback.part) return false;

    if (hit) {
        const float fraction = callback.m_closestHitFraction;
        hit->distance = fraction * distance;
        hit->point = origin + (to - origin) * fraction;
        const glm::vec3 n = toGlm(callback.normal);
        hit->normal = glm::length(n) > 0.0f ? glm::normalize(n) : glm::vec3(0.0f);
        hit->collider = callback.part->collider;
        // Empty for a static collider; a trigger riding on a body names that body.
        hit->rigidbody = callback.actor->body;
    }
    return true;
}

}  // namespace platform::physics_internal
