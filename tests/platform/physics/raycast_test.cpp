// Ray casts: exact hits, layer masks, the triggers setting, compound bodies, and colliders that
// came or went since the last step.

#include <gmock/gmock.h>

#include <functional>

#include "physics_fixture.hpp"

namespace physics_test {
namespace {

// Each test builds a small scene through openScene, casts rays with Physics::raycast and compares
// the filled RaycastHit with positions worked out by hand from the collider sizes. The two
// table-driven tests open a fresh scene per row, so a row's wall, layer or shape does not carry
// over to the next. No test here calls steps itself: the queries must answer for the colliders as
// they stand, even those added or disabled a line earlier.
class PhysicsRaycast : public PhysicsTest {};

TEST_F(PhysicsRaycast, MasksDistanceAndTheTriggersSettingPickTheNearestCollider) {
    // A wall with its face at x = 4.5 and a back wall with its face at x = 7.5.
    struct Case {
        const char* name;
        int wallLayer;
        bool wallIsTrigger;
        bool hitTriggers;
        std::uint32_t mask;
        float maxDistance;
        // Doubles as hit distance and hit x, because the ray starts at x = 0 and runs along +x.
        float expected;  // < 0: no hit
    };
    const std::uint32_t all = Physics::kAllLayers;
    // The wall's face is at 5 - 0.5 = 4.5, so reaches of 4.4 and 4.6 bracket it. Where the mask or
    // the triggers setting rules the wall out, the ray must go on to the back wall at 8 - 0.5 =
    // 7.5 rather than stop or report a miss.
    const Case cases[] = {
        {"plain", 0, false, true, Physics::kDefaultRaycastLayers, 100, 4.5f},
        {"too short", 0, false, true, Physics::kDefaultRaycastLayers, 4.4f, -1},
        {"just long enough", 0, false, true, Physics::kDefaultRaycastLayers, 4.6f, 4.5f},
        {"unbounded", 0, false, true, Physics::kDefaultRaycastLayers,
         std::numeric_limits<float>::infinity(), 4.5f},
        {"ignore raycast layer, default mask", 2, false, true, Physics::kDefaultRaycastLayers, 100,
         7.5f},
        {"ignore raycast layer, every layer", 2, false, true, all, 100, 4.5f},
        {"ragdoll layer, ragdoll mask", 9, false, true, Physics::getMask({"Ragdoll"}), 100, 4.5f},
        {"ragdoll layer, default only", 9, false, true, Physics::getMask({"Default"}), 100, 7.5f},
        {"trigger, triggers hit", 0, true, true, Physics::kDefaultRaycastLayers, 100, 4.5f},
        {"trigger, triggers not hit", 0, true, false, Physics::kDefaultRaycastLayers, 100, 7.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openScene(c.name, [&](Scene& s) {
            GameObject& wall = box(s, "Wall", {5, 0, 0}, {1, 2, 2});
            wall.layer = c.wallLayer;
            wall.getComponent<BoxCollider>()->isTrigger = c.wallIsTrigger;
            box(s, "Back", {8, 0, 0}, {1, 2, 2});
        });
        // A static setting, not part of the scene, so every row sets it before its ray instead of
        // inheriting the previous row's value.
        Physics::queriesHitTriggers = c.hitTriggers;
        platform::RaycastHit hit;
        // The direction has length 2 on purpose of the check below: distance must still come out
        // as 4.5 m, not as 2.25 multiples of the direction.
        const bool hitSomething =
            Physics::raycast({0, 0.3f, 0.2f}, {2, 0, 0}, c.maxDistance, c.mask, &hit);
        // A wrong answer ends the whole test here, since the checks below read a hit that has to
        // be filled.
        ASSERT_EQ(hitSomething, c.expected >= 0);
        if (!hitSomething) continue;
        EXPECT_NEAR(hit.distance, c.expected, 1e-4f);
        EXPECT_NEAR(hit.point.x, c.expected, 1e-4f);
        EXPECT_NEAR(hit.point.y, 0.3f, 1e-5f);
        EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
        const char* expectedObject = c.expected < 5 ? "Wall" : "Back";
        EXPECT_EQ(hit.collider.get(), find(expectedObject).getComponent<Collider>());
        // Neither wall has a RigidBody, so the hit names a collider but no body.
        EXPECT_TRUE(hit.rigidbody.empty());
    }
}

TEST_F(PhysicsRaycast, EachShapeSitsWhereItsFieldsSay) {
    using platform::CapsuleCollider;
    using platform::ConvexCollider;
    using platform::CylinderCollider;
    struct Case {
        const char* name;
        std::function<void(GameObject&)> make;
        float top;  // where a ray straight down onto the object's origin meets it
    };
    // The returned lambda copies r, h and direction; they are parameters that are gone by the time
    // a row's make runs.
    auto capsule = [](float r, float h, int direction) {
        return [=](GameObject& o) {
            auto& c = o.addComponent<CapsuleCollider>();
            c.radius = r;
            // Height includes the round caps: height 2 puts the top at 1.0, not 1.3. When it is
            // less than twice the radius (0.4 < 0.6) the radius wins and the top is 0.3, not 0.2.
            c.height = h;
            c.direction = direction;
        };
    };
    auto cylinder = [](float r, float h, int direction) {
        return [=](GameObject& o) {
            auto& c = o.addComponent<CylinderCollider>();
            c.radius = r;
            c.height = h;
            // The axis index is 0 for x, 1 for y, 2 for z. Upright, half the height counts (1.6 /
            // 2 = 0.8); along z, the radius does (0.5).
            c.direction = direction;
        };
    };
    const Case cases[] = {
        {"box",
         [](GameObject& o) {
             o.addComponent<BoxCollider>().size = {2, 1, 2};
         },
         0.5f},
        {"box off centre",
         [](GameObject& o) {
             o.addComponent<BoxCollider>().center = {0, 1, 0};
         },
         1.5f},
        {"box on a scaled object",
         [](GameObject& o) {
             o.transform().setLocalScale({1, 3, 1});
             o.addComponent<BoxCollider>();
         },
         1.5f},
        {"box on a turned object",
         [](GameObject& o) {
             // A quarter turn about z stands the 2 m local x side upright, so the top is at 2 / 2
             // = 1.0.
             o.transform().setLocalRotation(
                 glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
             o.addComponent<BoxCollider>().size = {2, 1, 1};
         },
         1.0f},
        {"sphere", [](GameObject& o) { o.addComponent<SphereCollider>().radius = 0.7f; }, 0.7f},
        {"sphere takes the largest scale",
         [](GameObject& o) {
             // Only x is scaled, yet the top rises as well: a sphere stays round and takes 0.5 * 2
             // = 1.0 as its radius.
             o.transform().setLocalScale({2, 1, 1});
             o.addComponent<SphereCollider>();
         },
         1.0f},
        {"upright capsule, height end to end", capsule(0.3f, 2, 1), 1.0f},
        {"lying capsule", capsule(0.3f, 2, 0), 0.3f},
        {"capsule shorter than its width is a ball", capsule(0.3f, 0.4f, 1), 0.3f},
        {"upright cylinder", cylinder(0.5f, 1.6f, 1), 0.8f},
        {"wheel along z", cylinder(0.5f, 0.2f, 2), 0.5f},
        {"hull, plus its margin",
         [](GameObject& o) {
             auto& hull = o.addComponent<ConvexCollider>();
             // The eight corners of a unit cube. Their top is at 0.5, so the expected 0.51
             // includes 0.01 of margin around the hull.
             for (float x : {-0.5f, 0.5f})
                 for (float y : {-0.5f, 0.5f})
                     for (float z : {-0.5f, 0.5f}) hull.points.edit().push_back({x, y, z});
         },
         0.51f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openScene(c.name, [&](Scene& s) { c.make(s.createObject("Shape")); });
        platform::RaycastHit hit;
        ASSERT_TRUE(Physics::raycast({0, 10, 0}, {0, -1, 0}, 20, Physics::kAllLayers, &hit));
        EXPECT_NEAR(hit.point.y, c.top, 1e-3f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    }
}

TEST_F(PhysicsRaycast, ACompoundBodyIsHitOnTheColliderTheMaskAllows) {
    // Deck and Skid have no RigidBody of their own; as children of Cart their colliders belong to
    // its body.
    openScene("Cart", [](Scene& s) {
        GameObject& cart = s.createObject("Cart");
        cart.transform().setLocalPosition({0, 2, 0});
        cart.addComponent<RigidBody>().useGravity = false;
        box(s, "Deck", {0, 0.5f, 0}, {1, 0.2f, 1}, &cart);             // top at 2.6
        box(s, "Skid", {0, -0.5f, 0}, {1, 0.2f, 1}, &cart).layer = 9;  // top at 1.6
    });
    for (const bool skidOnly : {false, true}) {
        SCOPED_TRACE(skidOnly ? "skid layer only" : "default layers");
        platform::RaycastHit hit;
        // A layer is an index and a mask is a bit set, so layer 9 becomes 1 << 9 = 512. With that
        // mask the ray must pass through the deck, which lies above the skid.
        const std::uint32_t mask = skidOnly ? 1u << 9 : Physics::kDefaultRaycastLayers;
        ASSERT_TRUE(Physics::raycast({0, 10, 0}, {0, -1, 0}, 20, mask, &hit));
        EXPECT_NEAR(hit.point.y, skidOnly ? 1.6f : 2.6f, 1e-4f);
        // The collider is the child that was struck, while the rigidbody is the one on the parent.
        EXPECT_EQ(hit.collider.get(), find(skidOnly ? "Skid" : "Deck").getComponent<Collider>());
        EXPECT_EQ(hit.rigidbody.get(), find("Cart").getComponent<RigidBody>());
    }
}

TEST_F(PhysicsRaycast, QueriesSeeCollidersAddedOrRemovedSinceTheLastStep) {
    Scene& scene = openScene("Empty", [](Scene&) {});
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {1, 0, 0}));
    GameObject& wall = box(scene, "Wall", {3, 0, 0});  // added to the running scene
    platform::RaycastHit hit;
    // No step has run since the wall was added. Its near face is at 3 - 0.5 = 2.5.
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {1, 0, 0}, 10, Physics::kDefaultRaycastLayers, &hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    wall.getComponent<Collider>()->setEnabled(false);
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {1, 0, 0}));
}

}  // namespace
}  // namespace physics_test
