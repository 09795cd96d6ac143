// What collides with what: the layer matrix, single ignored pairs, and both applied to pairs
// already touching and to single colliders inside a compound body.

#include <gmock/gmock.h>

#include "physics_fixture.hpp"

namespace physics_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Each test here opens a scene on the fixture's engine, sets an ignore rule through the static
// Physics calls, runs fixed steps and judges the outcome by where the falling body ends up, and in
// the first test also by what the journal holds. The rules live outside the scene and outlast it,
// so every loop pass starts with relaunch() and Physics::restoreDefaults() before it opens its
// scene. The rules themselves are set once the scene is open.
class PhysicsFiltering : public PhysicsTest {};

TEST_F(PhysicsFiltering, LayerMatrixAndIgnoredPairsDecideContactsAndTriggers) {
    enum class Setting { None, BallGroundLayers, UnrelatedLayers, BallGroundPair, BallZonePair };
    struct Case {
        const char* name;
        Setting setting;
        bool restsOnGround;
        bool zoneHears;
    };
    const Case cases[] = {
        {"nothing ignored", Setting::None, true, true},
        // The zone shares the ground's layer, so the layer rule silences it too.
        {"ball and ground layers", Setting::BallGroundLayers, false, false},
        {"an unrelated layer pair", Setting::UnrelatedLayers, true, true},
        {"the ball-ground pair", Setting::BallGroundPair, false, true},
        {"the ball-zone pair", Setting::BallZonePair, true, false},
    };
    // These numbers are taken once and reused in every case, so each pass must add the same names
    // in the same order after restoreDefaults() to get them back.
    const int ballLayer = Physics::addLayer("Ball");
    const int groundLayer = Physics::addLayer("Floor");
    const int otherLayer = Physics::addLayer("Other");
    ASSERT_GE(ballLayer, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        Physics::restoreDefaults();
        ASSERT_EQ(Physics::addLayer("Ball"), ballLayer);
        Physics::addLayer("Floor");
        Physics::addLayer("Other");
        // The journal is a static that outlives relaunch(), so it is emptied by hand.
        journal().clear();
        // The ball's underside starts at y = 1.5, the zone spans 0 to 1 and the ground's top is at
        // 0, so the ball meets the zone before it can land.
        openScene(c.name, [&](Scene& s) {
            ground(s).layer = groundLayer;
            GameObject& zone = box(s, "Zone", {0, 0.5f, 0}, {2, 1, 2});
            zone.layer = groundLayer;
            zone.getComponent<BoxCollider>()->isTrigger = true;
            zone.addComponent<Recorder>();
            ball(s, "Ball", {0, 2, 0}).gameObject().layer = ballLayer;
        });
        auto& ballCollider = *find("Ball").getComponent<Collider>();
        // The two sides are passed in differing orders across the cases: a rule has to hold
        // whichever side is named first.
        switch (c.setting) {
            case Setting::None:
                break;
            case Setting::BallGroundLayers:
                Physics::ignoreLayerCollision(groundLayer, ballLayer);
                break;
            case Setting::UnrelatedLayers:
                Physics::ignoreLayerCollision(ballLayer, otherLayer);
                break;
            case Setting::BallGroundPair:
                Physics::ignoreCollision(ballCollider, *find("Ground").getComponent<Collider>());
                break;
            case Setting::BallZonePair:
                Physics::ignoreCollision(*find("Zone").getComponent<Collider>(), ballCollider);
                break;
        }
        // At 0.02 s a step this is 1.2 s, in which a free fall covers about 7 m, far past the -1
        // limit below.
        steps(60);
        const float y = find("Ball").transform().position().y;
        if (c.restsOnGround)
            EXPECT_NEAR(y, 0.5f, 0.02f);
        else
            EXPECT_LT(y, -1.0f);
        // With the ball-ground pair ignored, the ball drops out through the zone's underside and
        // an exit line can follow the enter, hence Contains rather than an exact list.
        if (c.zoneHears)
            EXPECT_THAT(take(), testing::Contains("Zone: enter Ball"));
        else
            EXPECT_THAT(take(), IsEmpty());
    }
}

TEST_F(PhysicsFiltering, IgnoringAPairAlreadyTouchingLetsGoAtTheNextStep) {
    for (const bool byLayer : {true, false}) {
        SCOPED_TRACE(byLayer ? "by layer" : "by pair");
        relaunch();
        Physics::restoreDefaults();
        openScene(byLayer ? "Layer" : "Pair", [](Scene& s) {
            ground(s);
            ball(s, "Ball", {0, 0.5f, 0}).gameObject().layer = 9;
        });
        steps(30);
        ASSERT_NEAR(find("Ball").transform().position().y, 0.5f, 0.02f);
        if (byLayer)
            Physics::ignoreLayerCollision(0, 9);
        else
            Physics::ignoreCollision(*find("Ball").getComponent<Collider>(),
                                     *find("Ground").getComponent<Collider>());
        // Asked with the two sides swapped from the call above, so the answer must not depend on
        // their order.
        EXPECT_TRUE(byLayer ? Physics::getIgnoreLayerCollision(9, 0)
                            : Physics::getIgnoreCollision(*find("Ground").getComponent<Collider>(),
                                                          *find("Ball").getComponent<Collider>()));
        // The ball has been at rest for 30 steps and must start moving again: 0.6 s of free fall
        // is about 1.8 m, from 0.5 to roughly -1.3.
        steps(30);
        EXPECT_LT(find("Ball").transform().position().y, -0.5f);
    }
}

TEST_F(PhysicsFiltering, EachColliderOfACompoundBodyKeepsItsOwnLayer) {
    // A cart with a low skid on layer 10 and a higher deck on Default, dropped on the ground.
    for (const bool ignoreSkid : {false, true}) {
        SCOPED_TRACE(ignoreSkid ? "skid ignored" : "both collide");
        relaunch();
        Physics::restoreDefaults();
        openScene(ignoreSkid ? "Skid" : "Both", [](Scene& s) {
            ground(s);
            GameObject& cart = s.createObject("Cart");
            cart.transform().setLocalPosition({0, 2, 0});
            // Pins the centre of mass to the cart's origin; shared by volume, the two equal boxes
            // would put it at y = -0.25.
            cart.addComponent<RigidBody>().centerOfMass = glm::vec3(0.0f);
            // Neither box has a RigidBody of its own, so both belong to the cart's body. The
            // undersides lie 0.6 and 0.1 below its origin, which gives the two resting heights;
            // with the skid ignored, it ends up sunk in the ground.
            box(s, "Skid", {0, -0.5f, 0}, {1, 0.2f, 1}, &cart).layer = 10;
            box(s, "Deck", {0, 0, 0}, {1, 0.2f, 1}, &cart);
        });
        if (ignoreSkid) Physics::ignoreLayerCollision(10, 0);
        steps(100);
        // Resting on the skid puts the cart at 0.6; on the deck, at 0.1.
        EXPECT_NEAR(find("Cart").transform().position().y, ignoreSkid ? 0.1f : 0.6f, 0.02f);
    }
}

}  // namespace
}  // namespace physics_test
