// Who may touch whom, and the trigger and collision events of a step.
//
// Filtering happens in two places: the broadphase keeps out pairs that can never matter
// (mayMeet), and after narrowphase each contact point between colliders that must not meet this
// step is dropped (filterContacts), so layer and pair settings reach pairs already touching.
//
// Events are found after the step by reading Bullet's contact manifolds and comparing the pairs
// with the previous step's: a trigger pair overlaps while some point has the two shapes
// actually overlapping; a solid pair touches while its manifold holds any point (Bullet keeps a
// point until the shapes are 2 cm apart, which stops resting bodies from flickering). Delivery
// runs game code, so it works on copies; the world itself stays, since scenes switch only at the
// frame's step 2.

#include <algorithm>
#include <cassert>

#include "platform/core/fault_boundary.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/bullet_math.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/collision.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/world_state.hpp"

namespace platform::physics_internal {

// --- filtering ------------------------------------------------------------------------------

bool mayMeet(const Actor& a, const Actor& b) {
    if (!a.onBody() && !b.onBody()) return false;      // static with static
    if (a.onBody() && a.body == b.body) return false;  // a body with its own triggers
    const bool trigger = a.kind == Actor::Kind::Trigger || b.kind == Actor::Kind::Trigger;
    return trigger || a.dynamic || b.dynamic;  // kinematic and static solids never meet
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                         btBroadphaseProxy* proxy1) const {
    const Actor* a = actorOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const Actor* b = actorOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    return a && b && mayMeet(*a, *b);
}

void FilteredWorld::performDiscreteCollisionDetection() {
    btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
    state_.filterContacts();
}

bool WorldState::isIgnored(std::uint64_t a, std::uint64_t b) const {
    return !ignoredPairs.empty() && ignoredPairs.count(pairKey(a, b)) != 0;
}

void WorldState::setIgnored(std::uint64_t a, std::uint64_t b, bool ignore) {
    if (ignore)
        ignoredPairs.insert(pairKey(a, b));
    else
        ignoredPairs.erase(pairKey(a, b));
}

bool WorldState::partsMeet(const Actor& x, const Part& a, const Actor& y, const Part& b) const {
    if (!Physics::layersCollide(a.layer, b.layer) || isIgnored(a.serial(), b.serial()))
        return false;
    // Bullet keeps jointed bodies apart itself (addConstraint); a trigger riding on one of them
    // is an object of its own, so the joint's rule is applied to it here.
    const bool trigger = x.kind == Actor::Kind::Trigger || y.kind == Actor::Kind::Trigger;
    if (trigger && x.onBody() && y.onBody() && x.body != y.body) {
        const BodyReg* bx = findBody(x.body);
        const BodyReg* by = findBody(y.body);
        if (bx && by && bx->body && by->body && !bx->body->checkCollideWith(by->body.get()))
            return false;
    }
    return true;
}

void WorldState::filterContacts() {
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const Actor* x = actorOf(m->getBody0());
        const Actor* y = actorOf(m->getBody1());
        assert(x && y && "every collision object in the world carries its actor");
        for (int p = m->getNumContacts() - 1; p >= 0; --p) {
            const btManifoldPoint& point = m->getContactPoint(p);
            const Part* a = x ? x->part(point.m_index0) : nullptr;
            const Part* b = y ? y->part(point.m_index1) : nullptr;
            if (!a || !b || !partsMeet(*x, *a, *y, *b)) m->removeContactPoint(p);
        }
    }
}

// --- events ---------------------------------------------------------------------------------

namespace {

/// The contact of a solid pair that began touching in this step, oriented for side a.
struct ContactPair {
    PairSides sides;
    std::vector<ContactPoint> points;
    glm::vec3 impulseOnA{0.0f};
};

/// The velocity a side had going into the step.
glm::vec3 velocityBefore(const WorldState& state, const Ref<RigidBody>& body) {
    const BodyReg* reg = body.get() ? state.findBody(body) : nullptr;
    if (!reg || !reg->body) return glm::vec3(0.0f);
    return reg->kinematic() ? toGlm(reg->body->getLinearVelocity()) : reg->velocityBeforeStep;
}

/// Calls `call` through the fault boundary on each component of `self`'s object and, when
/// different, of its body's object. `call` returns false when the event has lost its other side.
/// Always true: the world outlives delivery (`alive` is checked by an assert).
template <class Call>
bool deliver([[maybe_unused]] const std::weak_ptr<bool>& alive, const Ref<Collider>& self,
             const Ref<RigidBody>& selfBody, const char* hook, Call call) {
    Collider* mine = self.get();
    if (!mine) return true;
    Ref<GameObject> targets[2] = {Ref<GameObject>(mine->gameObject()), {}};
    if (RigidBody* b = selfBody.get(); b && &b->gameObject() != &mine->gameObject())
        targets[1] = Ref<GameObject>(b->gameObject());
    for (const Ref<GameObject>& target : targets) {
        // Index walk, re-checked: a handler may add components or hide the object.
        for (std::size_t i = 0;; ++i) {
            GameObject* object = target.get();
            if (!object || !object->activeInHierarchy() || i >= object->components().size()) break;
            Component* c = object->components()[i].get();
            if (!c->alive()) continue;
            bool goOn = true;
            guarded(c, hook, [&] { goOn = call(*c); });
            assert(!alive.expired() && "a world goes only with its scene, never during a step");
            if (!goOn) return true;
        }
    }
    return true;
}

bool deliverTrigger(const std::weak_ptr<bool>& alive, const Ref<Collider>& self,
                    const Ref<RigidBody>& selfBody, const Ref<Collider>& other, bool enter) {
    return deliver(alive, self, selfBody, enter ? "onTriggerEnter" : "onTriggerExit",
                   [&](Component& c) {
                       Collider* theirs = other.get();
                       if (!theirs) return false;  // gone during an earlier call
                       if (enter)
                           c.onTriggerEnter(*theirs);
                       else
                           c.onTriggerExit(*theirs);
                       return true;
                   });
}

bool deliverCollision(const std::weak_ptr<bool>& alive, const Ref<Collider>& self,
                      const Ref<RigidBody>& selfBody, const Collision& collision) {
    return deliver(alive, self, selfBody, "onCollisionEnter", [&](Component& c) {
        c.onCollisionEnter(collision);
        return true;
    });
}

bool contains(const std::vector<PairKey>& sorted, const PairKey& key) {
    return std::binary_search(sorted.begin(), sorted.end(), key);
}

bool contains(const std::vector<std::pair<PairKey, PairSides>>& sorted, const PairKey& key) {
    const auto it =
        std::lower_bound(sorted.begin(), sorted.end(), key,
                         [](const auto& entry, const PairKey& k) { return entry.first < k; });
    return it != sorted.end() && it->first == key;
}

Collision sideOf(const WorldState& state, const ContactPair& pair, bool forA) {
    const Ref<Collider>& other = forA ? pair.sides.b : pair.sides.a;
    Collision c;
    c.collider = other;
    c.rigidbody = forA ? pair.sides.bodyB : pair.sides.bodyA;
    if (Collider* o = other.get()) c.gameObject = Ref<GameObject>(o->gameObject());
    const glm::vec3 va = velocityBefore(state, pair.sides.bodyA);
    const glm::vec3 vb = velocityBefore(state, pair.sides.bodyB);
    c.relativeVelocity = forA ? va - vb : vb - va;
    c.impulse = forA ? pair.impulseOnA : -pair.impulseOnA;
    c.contacts = pair.points;
    if (!forA) {
        for (ContactPoint& p : c.contacts) {
            p.normal = -p.normal;
            std::swap(p.thisCollider, p.otherCollider);
        }
    }
    return c;
}

}  // namespace

namespace {

/// The sides of a pair as seen now, lower serial first.
PairSides sidesOf(const Actor& x, const Part& a, const Actor& y, const Part& b) {
    const bool xIsA = a.serial() < b.serial();
    return PairSides{xIsA ? a.collider : b.collider, xIsA ? b.collider : a.collider,
                     xIsA ? x.body : y.body, xIsA ? y.body : x.body};
}

bool isTrigger(const Actor& a) {
    return a.kind == Actor::Kind::Trigger;
}

/// What the manifolds hold after a step: trigger pairs overlapping and solid pairs touching,
/// each sorted by key and once.
struct PairsNow {
    std::vector<std::pair<PairKey, PairSides>> overlapping;
    std::vector<PairKey> touching;
};

PairsNow pairsNow(btCollisionDispatcher& dispatcher) {
    PairsNow now;
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const Actor* x = actorOf(m->getBody0());
        const Actor* y = actorOf(m->getBody1());
        if (!x || !y) continue;
        const bool trigger = isTrigger(*x) || isTrigger(*y);
        if (!trigger && !x->dynamic && !y->dynamic) continue;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& point = m->getContactPoint(p);
            const Part* a = x->part(point.m_index0);
            const Part* b = y->part(point.m_index1);
            if (!a || !b || a->serial() == b->serial()) continue;
            if (!trigger)
                now.touching.push_back(pairKey(a->serial(), b->serial()));
            else if (point.getDistance() <= 0.0f)
                now.overlapping.emplace_back(pairKey(a->serial(), b->serial()),
                                             sidesOf(*x, *a, *y, *b));
        }
    }
    const auto byKey = [](const auto& l, const auto& r) { return l.first < r.first; };
    const auto sameKey = [](const auto& l, const auto& r) { return l.first == r.first; };
    std::stable_sort(now.overlapping.begin(), now.overlapping.end(), byKey);
    now.overlapping.erase(std::unique(now.overlapping.begin(), now.overlapping.end(), sameKey),
                          now.overlapping.end());
    std::sort(now.touching.begin(), now.touching.end());
    now.touching.erase(std::unique(now.touching.begin(), now.touching.end()), now.touching.end());
    return now;
}

/// The contacts of the solid pairs in `began` (sorted keys), oriented for side a of each.
std::vector<ContactPair> contactsOf(btCollisionDispatcher& dispatcher,
                                    const std::vector<PairKey>& began) {
    std::vector<ContactPair> pairs(began.size());
    const int count = began.empty() ? 0 : dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const Actor* x = actorOf(m->getBody0());
        const Actor* y = actorOf(m->getBody1());
        if (!x || !y || isTrigger(*x) || isTrigger(*y)) continue;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& point = m->getContactPoint(p);
            const Part* a = x->part(point.m_index0);
            const Part* b = y->part(point.m_index1);
            if (!a || !b || a->serial() == b->serial()) continue;
            const PairKey key = pairKey(a->serial(), b->serial());
            const auto at = std::lower_bound(began.begin(), began.end(), key);
            if (at == began.end() || *at != key) continue;
            ContactPair& pair = pairs[static_cast<std::size_t>(at - began.begin())];
            if (pair.points.empty()) pair.sides = sidesOf(*x, *a, *y, *b);
            // Bullet's normal points from body 1 towards body 0.
            const glm::vec3 towardsX = toGlm(point.m_normalWorldOnB);
            const glm::vec3 normal = a->serial() < b->serial() ? towardsX : -towardsX;
            ContactPoint cp;
            cp.point =
                (toGlm(point.getPositionWorldOnA()) + toGlm(point.getPositionWorldOnB())) * 0.5f;
            cp.normal = normal;
            cp.separation = point.getDistance();
            cp.thisCollider = pair.sides.a;
            cp.otherCollider = pair.sides.b;
            pair.points.push_back(cp);
            pair.impulseOnA += normal * point.getAppliedImpulse();
        }
    }
    return pairs;
}

}  // namespace

void WorldState::collectAndDeliverEvents() {
    // First the pairs alone: most steps nothing begins or ends, and only new contacts need
    // their points gathered.
    PairsNow now = pairsNow(dispatcher);

    // What changed since the last step. Exits only count between colliders still in the world:
    // one that was disabled or destroyed simply stops overlapping.
    std::vector<PairSides> exits, enters;
    for (const auto& [key, sides] : overlapping)
        if (!contains(now.overlapping, key) && colliders.count(key.a) && colliders.count(key.b))
            exits.push_back(sides);
    for (const auto& [key, sides] : now.overlapping)
        if (!contains(overlapping, key)) enters.push_back(sides);
    std::vector<PairKey> beganKeys;
    for (const PairKey& key : now.touching)
        if (!contains(touching, key)) beganKeys.push_back(key);
    overlapping = std::move(now.overlapping);
    touching = std::move(now.touching);
    const std::vector<ContactPair> began = contactsOf(dispatcher, beganKeys);

    // Game code from here on: it may destroy objects, add bodies or unload the scene.
    const std::weak_ptr<bool> live = alive;
    for (const PairSides& p : exits) {
        if (!deliverTrigger(live, p.a, p.bodyA, p.b, false)) return;
        if (!deliverTrigger(live, p.b, p.bodyB, p.a, false)) return;
    }
    for (const PairSides& p : enters) {
        if (!deliverTrigger(live, p.a, p.bodyA, p.b, true)) return;
        if (!deliverTrigger(live, p.b, p.bodyB, p.a, true)) return;
    }
    for (const ContactPair& t : began) {
        const Collision forA = sideOf(*this, t, true);
        const Collision forB = sideOf(*this, t, false);
        if (!deliverCollision(live, t.sides.a, t.sides.bodyA, forA)) return;
        if (!deliverCollision(live, t.sides.b, t.sides.bodyB, forB)) return;
    }
}

}  // namespace platform::physics_internal
