// The world as a whole: the same setup gives the same ride, scenes take their physics with them,
// hidden objects leave the world, and edited or moved colliders are rebuilt or moved.

#include <gmock/gmock.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include "physics_fixture.hpp"
#include "platform/base/bit_cast.hpp"

namespace physics_test {
namespace {

using platform::ForceMode;
using platform::HingeJoint;

// Each test opens its own scene through the base fixture and steps it by hand, so the number of
// steps is the only clock. The fixture's find() looks in the open scene alone and throws when the
// name is not there.
class PhysicsWorldTest : public PhysicsTest {};

/// A chain of five jointed boxes dropped across a ball that is spun every step, onto the ground.
void tumble(Scene& s) {
    ground(s);
    GameObject* previous = nullptr;
    for (int i = 0; i < 5; ++i) {
        // Links are 0.6 m apart on x and climb 0.3 m each, so Link4 starts at (2.4, 4.2, 0). That
        // height is what makes the later check on its fall mean something.
        GameObject& link =
            box(s, "Link" + std::to_string(i), {i * 0.6f, 3 + i * 0.3f, 0}, {0.5f, 0.2f, 0.3f});
        link.transform().setLocalRotation(glm::angleAxis(0.3f * i, glm::vec3(0.2f, 0.5f, 1)));
        link.addComponent<RigidBody>().mass = 1.0f + i;
        // The first link has nothing to hang from, so five links get four hinges.
        if (previous) {
            auto& hinge = link.addComponent<HingeJoint>();
            hinge.connectedBody = Ref(previous->getComponent<RigidBody>());
            // Half of the 0.6 m spacing, which puts the joint 0.05 m beyond the box's half length
            // of 0.25 m, in the gap between two links.
            hinge.anchor = {-0.3f, 0, 0};
            hinge.axis = {0, 0, 1};
            hinge.limits = platform::JointLimits{-45, 45};
        }
        previous = &link;
    }
    RigidBody& spinner = ball(s, "Spinner", {1, 1, 0.1f}, 0.4f, 2);
    // The probe looks the body up through its own object at each step, so the stored callback
    // captures no reference into the scene.
    spinner.gameObject().addComponent<FixedProbe>().step = [](FixedProbe& p) {
        auto& b = *p.gameObject().getComponent<RigidBody>();
        b.addTorque({0.1f, 0.2f, 3}, ForceMode::Impulse);
        // The push is 0.3 m off the centre along x and points up, so it also turns the ball about
        // z: 0.3 x 5 = 1.5, the same way round as the torque above.
        b.addForceAtPosition({0, 5, 0}, b.worldCenterOfMass() + glm::vec3(0.3f, 0, 0));
    };
}

TEST_F(PhysicsWorldTest, TheSameSetupSteppedTwiceGivesBitIdenticalPoses) {
    auto run = [&] {
        openScene("Tumble", tumble);
        steps(200);
        std::vector<std::uint32_t> bits;
        for (const auto& o : engine().scenes().active().objects()) {
            const glm::vec3 p = o->transform().position();
            const glm::quat q = o->transform().rotation();
            // Bits are compared rather than floats, because 0.0 == -0.0 would hide a difference
            // and a NaN would never equal itself. The order of the objects counts too, as
            // everything goes into one flat list.
            for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z})
                bits.push_back(platform::bitCast<std::uint32_t>(f));
        }
        return bits;
    };
    const auto first = run();
    // Without this, two runs in which nothing moved would also compare equal.
    EXPECT_LT(find("Link4").transform().position().y, 1.0f);  // it did fall and tumble
    relaunch();
    // The fixture restores the settings only when the test is constructed, so the second run has
    // to ask for it to start from the same values as the first.
    Physics::restoreDefaults();
    const auto second = run();
    EXPECT_EQ(first, second);
}

TEST_F(PhysicsWorldTest, RefsIntoAnUnloadedSceneAreEmpty) {
    openScene("Ride", [](Scene& s) {
        ground(s);
        RigidBody& b = ball(s, "Ball", {0, 0.5f, 0});
        // The hinge is there so that a joint, too, is alive when its scene goes.
        b.gameObject().addComponent<HingeJoint>().axis = {0, 0, 1};
    });
    steps(3);
    platform::RaycastHit hit;
    // The ball's top is at y = 1 and the ground's at y = 0, so the ray meets the ball first and
    // the hit carries a rigid body as well as a collider.
    ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 10, Physics::kDefaultRaycastLayers, &hit));
    const Ref<Collider> collider = hit.collider;
    const Ref<RigidBody> body = hit.rigidbody;
    const Ref<HingeJoint> joint(find("Ball").getComponent<HingeJoint>());
    ASSERT_FALSE(collider.empty());
    ASSERT_FALSE(body.empty());

    openScene("Menu", [](Scene&) {});
    EXPECT_TRUE(collider.empty());
    EXPECT_TRUE(body.empty());
    EXPECT_TRUE(joint.empty());
    // The new scene has no colliders, so a hit here could only come from the old world.
    EXPECT_FALSE(Physics::raycast({0, 5, 0}, {0, -1, 0}));
    steps(2);  // the engine steps on without the old world
    EXPECT_EQ(log_.errors(), 0);
}

TEST_F(PhysicsWorldTest, HidingAnObjectTakesItsPhysicsOutAndShowingPutsItBack) {
    openScene("Hide", [](Scene& s) {
        ground(s);
        GameObject& rig = s.createObject("Rig");
        RigidBody& b = ball(s, "Ball", {0, 3, 0});
        b.gameObject().transform().setParent(&rig.transform());
        box(s, "Crate", {0, 0.5f, 3});
    });
    steps(1);
    EXPECT_EQ(world().counts().bodies, 1);
    // The ground and the crate. The ball's collider belongs to its body and is not counted as
    // static.
    EXPECT_EQ(world().counts().staticColliders, 2);

    find("Rig").setActive(false);  // the body's parent
    // No step has run since the object was hidden: the body must leave at once, not at the next
    // step.
    EXPECT_EQ(world().counts().bodies, 0);
    const glm::vec3 held = find("Ball").transform().position();
    steps(20);
    // Exact equality is meant. With the body out of the world no step may write to the transform,
    // not even by a rounding error.
    EXPECT_EQ(find("Ball").transform().position(), held);

    find("Rig").setActive(true);
    find("Ground").setActive(false);
    EXPECT_EQ(world().counts().bodies, 1);
    // The crate alone, which stands 3 m away along z and so is not in the ball's way down.
    EXPECT_EQ(world().counts().staticColliders, 1);
    steps(60);
    // On the slab the ball would rest at y = 0.5, and the slab's underside is at y = -1, so -2 is
    // clearly past it.
    EXPECT_LT(find("Ball").transform().position().y, -2.0f);  // no ground to land on
}

TEST_F(PhysicsWorldTest, EditedCollidersAreRebuiltAtTheNextStep) {
    enum class Edit { GroundBecomesTrigger, BallGrows, GroundMovesUp };
    struct Case {
        const char* name;
        Edit edit;
        float restingY;  // < -100: falls through
    };
    // The resting height is the ground's top plus the ball's radius: 0 + 1.0 when the ball grows,
    // 0.4 + 0.5 = 0.9 when the ground rises. The -1000 is only a marker and is never compared with
    // a position.
    const Case cases[] = {
        {"ground becomes a trigger", Edit::GroundBecomesTrigger, -1000},
        {"ball grows", Edit::BallGrows, 1.0f},
        {"ground moves up", Edit::GroundMovesUp, 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openScene(c.name, [](Scene& s) {
            ground(s);
            ball(s, "Ball", {0, 0.5f, 0});
        });
        // Lets the shapes be built and the ball settle first, so that the edit hits colliders
        // already in the world.
        steps(10);
        switch (c.edit) {
            case Edit::GroundBecomesTrigger:
                find("Ground").getComponent<BoxCollider>()->isTrigger = true;
                break;
            case Edit::BallGrows:
                find("Ball").getComponent<SphereCollider>()->radius = 1.0f;
                break;
            // Its top rises 0.4 m into the resting ball, which is pushed out on top.
            case Edit::GroundMovesUp:
                find("Ground").transform().setLocalPosition(
                    find("Ground").transform().localPosition + glm::vec3(0, 0.4f, 0));
                break;
        }
        steps(60);
        const float y = find("Ball").transform().position().y;
        if (c.restingY < -100)
            EXPECT_LT(y, -2.0f);
        else
            EXPECT_NEAR(y, c.restingY, 0.03f);
    }
}

TEST_F(PhysicsWorldTest, StaticCollidersFollowEveryMoveAndEditAtTheNextStep) {
    // A plank (4 x 0.2 x 1, top at y = 0.1) under a "Terrain" parent, seen by a ray straight down
    // at x = 0. Static colliders are looked at again only when something says they changed: each
    // way of changing one must say so.
    struct Case {
        const char* name;
        std::function<void(GameObject& terrain, GameObject& plank, GameObject& other)> edit;
        float top;  // NaN: the ray misses
    };
    // NaN is not equal to itself, so the cases are told apart with std::isnan below, never with
    // ==.
    const float miss = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"nothing", [](GameObject&, GameObject&, GameObject&) {}, 0.1f},
        {"the parent rises",
         [](GameObject& t, GameObject&, GameObject&) {
             t.transform().setLocalPosition({0, 2, 0});
         },
         2.1f},
        {"the parent stands it on end",
         [](GameObject& t, GameObject&, GameObject&) {
             // The 4 m length now stands along y, centred on the parent, so its top is at 4 / 2 =
             // 2.
             t.transform().setLocalRotation(
                 glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
         },
         2.0f},
        {"the parent grows",
         [](GameObject& t, GameObject&, GameObject&) {
             // Half the thickness times the scale: 0.1 x 5 = 0.5.
             t.transform().setLocalScale({1, 5, 1});
         },
         0.5f},
        {"another parent",
         [](GameObject&, GameObject& p, GameObject& o) {
             // With false the plank keeps its local pose, not its place in the world, so it jumps
             // to the new parent at y = 3 and its top to 3.1.
             p.transform().setParent(&o.transform(), false);
         },
         3.1f},
        {"set in the world, off the ray",
         [](GameObject&, GameObject& p, GameObject&) {
             // The plank now spans x = 8 to 12, and the ray goes down at x = 0.
             p.transform().setPosition({10, 0, 0});
         },
         miss},
        {"its layer leaves the ray's mask",
         [](GameObject&, GameObject& p, GameObject&) { p.layer = Physics::kIgnoreRaycastLayer; },
         miss},
        {"its box gets thicker",
         [](GameObject&, GameObject& p, GameObject&) {
             p.getComponent<BoxCollider>()->size = glm::vec3(4, 1, 1);
         },
         0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openScene(c.name, [](Scene& s) {
            GameObject& terrain = s.createObject("Terrain");
            box(s, "Plank", {0, 0, 0}, {4, 0.2f, 1}, &terrain);
            s.createObject("Other").transform().setLocalPosition({0, 3, 0});
        });
        steps(2);
        platform::RaycastHit hit;
        // Proves that the unedited plank is in the world and found at its old height, so the
        // second ray can only differ because of the edit.
        ASSERT_TRUE(
            Physics::raycast({0, 10, 0}, {0, -1, 0}, 20, Physics::kDefaultRaycastLayers, &hit));
        ASSERT_NEAR(hit.point.y, 0.1f, 1e-3f);

        c.edit(find("Terrain"), find("Plank"), find("Other"));
        steps(1);
        const bool hits =
            Physics::raycast({0, 10, 0}, {0, -1, 0}, 20, Physics::kDefaultRaycastLayers, &hit);
        if (std::isnan(c.top)) {
            EXPECT_FALSE(hits);
        } else {
            ASSERT_TRUE(hits);
            // Read only after a hit is certain, since hit still holds the first ray's result from
            // before the edit.
            EXPECT_NEAR(hit.point.y, c.top, 1e-3f);
        }
    }
}

TEST_F(PhysicsWorldTest, AnObjectKeptAliveLeavesItsOldWorldBehindCleanly) {
    // Its collider stays enabled but its world goes with the old scene: nothing may still watch
    // its Transform or name it afterwards.
    openScene("Old", [](Scene& s) {
        ground(s);
        GameObject& kept = s.createObject("Kept");
        kept.addComponent<BoxCollider>();
        kept.keepAlive();
    });
    steps(2);
    openScene("New", [](Scene& s) { ground(s); });
    // Asks the engine rather than the fixture's find(), which searches the open scene only.
    GameObject* kept = engine().find("Kept");
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(kept->transform().watched());
    // Moving the object and then destroying it are the two moments when a leftover link to the old
    // world would be used.
    kept->transform().setLocalPosition({0, 5, 0});
    steps(2);
    engine().destroyImmediate(*kept);
    steps(2);
    EXPECT_EQ(world().counts().staticColliders, 1);  // the new ground alone
    EXPECT_EQ(log_.errors(), 0);
}

}  // namespace
}  // namespace physics_test
