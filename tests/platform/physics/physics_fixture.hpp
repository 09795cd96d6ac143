#pragma once
// What the physics tests share: a fixture that steps the engine one physics step per frame and
// puts the project's physics settings back around each test, a Recorder component that writes
// the trigger and collision events it receives into a journal, and builders for the usual bodies.

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/physics.hpp"
#include "support/test_engine.hpp"

namespace physics_test {

using platform::BoxCollider;
using platform::Collider;
using platform::Collision;
using platform::GameObject;
using platform::Physics;
using platform::PhysicsWorld;
using platform::Ref;
using platform::RigidBody;
using platform::Scene;
using platform::SphereCollider;

/// Events as "<receiving object>: <hook> <other collider's object>", in delivery order.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> entries;
    return entries;
}

/// Writes every physics event its object receives into the journal; keeps the last collision.
class Recorder : public platform::Behaviour<Recorder> {
  public:
    Collision last;
    int collisions = 0;
    /// Extra work when a trigger is entered (runs after the journal line).
    std::function<void(Recorder&, Collider&)> onEnter;

    void onTriggerEnter(Collider& other) override {
        note("enter", other);
        if (onEnter) onEnter(*this, other);
    }
    void onTriggerExit(Collider& other) override { note("exit", other); }
    void onCollisionEnter(const Collision& collision) override {
        note("collision", *collision.collider);
        last = collision;
        ++collisions;
    }

  private:
    void note(const char* what, const Collider& other) {
        journal().push_back(gameObject().name + ": " + what + " " + other.gameObject().name);
    }
};

/// Runs `step` in every fixedUpdate (before that step's physics).
class FixedProbe : public platform::Behaviour<FixedProbe> {
  public:
    std::function<void(FixedProbe&)> step;
    int calls = 0;
    void fixedUpdate() override {
        if (step) step(*this);
        ++calls;
    }
};

class PhysicsTest : public testing_support::EngineTest {
  protected:
    PhysicsTest() {
        Physics::restoreDefaults();
        journal().clear();
    }
    ~PhysicsTest() override { Physics::restoreDefaults(); }

    /// Frames of exactly one physics step each.
    void steps(int count) {
        for (int i = 0; i < count; ++i) engine().frame(platform::Time::kFixedDeltaTime);
    }
    /// The open scene's physics world.
    PhysicsWorld& world() { return PhysicsWorld::of(engine().scenes().active()); }
    /// The journal so far, emptied.
    std::vector<std::string> take() { return std::exchange(journal(), {}); }
    GameObject& find(const std::string& name) {
        GameObject* o = engine().scenes().active().findIncludingInactive(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
};

/// An object at `position` with a box collider of `size`.
inline GameObject& box(Scene& scene, const std::string& name, glm::vec3 position,
                       glm::vec3 size = glm::vec3(1.0f), GameObject* parent = nullptr) {
    GameObject& o = scene.createObject(name, parent);
    o.transform().setLocalPosition(position);
    o.addComponent<BoxCollider>().size = size;
    return o;
}

/// A static slab whose top face is at y = 0.
inline GameObject& ground(Scene& scene, const std::string& name = "Ground") {
    return box(scene, name, {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
}

/// A ball of `radius` with a rigid body of `mass`.
inline RigidBody& ball(Scene& scene, const std::string& name, glm::vec3 position,
                       float radius = 0.5f, float mass = 1.0f) {
    GameObject& o = scene.createObject(name);
    o.transform().setLocalPosition(position);
    o.addComponent<SphereCollider>().radius = radius;
    auto& body = o.addComponent<RigidBody>();
    body.mass = mass;
    return body;
}

}  // namespace physics_test
