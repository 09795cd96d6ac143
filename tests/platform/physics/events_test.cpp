// Trigger and collision events: who hears them, how often, and what they carry.

#include <gmock/gmock.h>

#include <stdexcept>

#include "physics_fixture.hpp"

namespace physics_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class PhysicsEvents : public PhysicsTest {};

std::vector<std::string> only(const std::vector<std::string>& lines, const std::string& word) {
    std::vector<std::string> kept;
    for (const std::string& l : lines)
        if (l.find(word) != std::string::npos) kept.push_back(l);
    return kept;
}

TEST_F(PhysicsEvents, TriggerEnterAndExitReachTheColliderObjectAndItsBodyObjectOnce) {
    openScene("Zone", [](Scene& s) {
        GameObject& zone = box(s, "Zone", {0, 0, 0}, {2, 2, 2});
        zone.getComponent<BoxCollider>()->isTrigger = true;
        zone.addComponent<Recorder>();
        // The sensor collider sits on a child of the body's object: both objects hear.
        GameObject& rider = s.createObject("Rider");
        rider.transform().setLocalPosition({-3, 0, 0});
        rider.addComponent<RigidBody>().useGravity = false;
        rider.addComponent<Recorder>();
        GameObject& sensor = s.createObject("Sensor", &rider);
        sensor.addComponent<SphereCollider>().radius = 0.25f;
        sensor.addComponent<Recorder>();
    });
    find("Rider").getComponent<RigidBody>()->setVelocity({5, 0, 0});  // 0.1 m a step

    steps(30);  // in at about step 18, still inside at 30
    EXPECT_THAT(take(),
                ElementsAre("Zone: enter Sensor", "Sensor: enter Zone", "Rider: enter Zone"));
    steps(30);  // out at about step 43
    EXPECT_THAT(take(), ElementsAre("Zone: exit Sensor", "Sensor: exit Zone", "Rider: exit Zone"));
    steps(10);
    EXPECT_THAT(take(), IsEmpty());
}

TEST_F(PhysicsEvents, TriggerRidingOnABodyMeetsStaticGroundButNotItsOwnBody) {
    openScene("Sensor", [](Scene& s) {
        ground(s).addComponent<Recorder>();
        RigidBody& pelvis = ball(s, "Pelvis", {0, 2, 0}, 0.3f);
        pelvis.gameObject().addComponent<Recorder>();
        // Bigger than the solid ball, so it reaches into the ground once the ball rests.
        GameObject& sensor = s.createObject("Sensor", &pelvis.gameObject());
        auto& trigger = sensor.addComponent<SphereCollider>();
        trigger.radius = 0.4f;
        trigger.isTrigger = true;
        sensor.addComponent<Recorder>();
    });
    steps(80);
    EXPECT_THAT(only(take(), "enter"), ElementsAre("Ground: enter Sensor", "Sensor: enter Ground",
                                                   "Pelvis: enter Ground"));
    // The trigger has no contact response: the solid ball carries the body.
    EXPECT_NEAR(find("Pelvis").transform().position().y, 0.3f, 0.02f);
}

TEST_F(PhysicsEvents, CollisionEnterComesOnceWithTheOtherSideAndTheContact) {
    openScene("Drop", [](Scene& s) {
        ground(s).addComponent<Recorder>();
        ball(s, "Ball", {0, 1.5f, 0}).gameObject().addComponent<Recorder>();
    });
    steps(100);  // falls 1 m, then rests for over a second
    EXPECT_THAT(take(), ElementsAre("Ground: collision Ball", "Ball: collision Ground"));

    GameObject& groundObject = find("Ground");
    GameObject& ballObject = find("Ball");
    const Collision& seenByBall = ballObject.getComponent<Recorder>()->last;
    EXPECT_EQ(seenByBall.collider.get(), groundObject.getComponent<Collider>());
    EXPECT_TRUE(seenByBall.rigidbody.empty());  // the ground is static
    EXPECT_EQ(seenByBall.gameObject.get(), &groundObject);
    ASSERT_FALSE(seenByBall.contacts.empty());
    const platform::ContactPoint& p = seenByBall.contacts.front();
    EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);  // from the ground towards the ball
    EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
    EXPECT_EQ(p.thisCollider.get(), ballObject.getComponent<Collider>());
    EXPECT_LT(seenByBall.relativeVelocity.y, -3.5f);  // about sqrt(2 g 1 m) downwards
    EXPECT_GT(seenByBall.impulse.y, 0.0f);

    const Collision& seenByGround = groundObject.getComponent<Recorder>()->last;
    EXPECT_EQ(seenByGround.rigidbody.get(), ballObject.getComponent<RigidBody>());
    EXPECT_NEAR(seenByGround.contacts.front().normal.y, -1.0f, 1e-3f);
    EXPECT_GT(seenByGround.relativeVelocity.y, 3.5f);
}

class Thrower : public platform::Behaviour<Thrower> {
  public:
    void onTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
};

TEST_F(PhysicsEvents, AFaultInOneHandlerIsLoggedAndTheOthersStillHear) {
    openScene("Fault", [](Scene& s) {
        GameObject& zone = box(s, "Zone", {0, 0, 0}, {2, 2, 2});
        zone.getComponent<BoxCollider>()->isTrigger = true;
        zone.addComponent<Thrower>();
        zone.addComponent<Recorder>();
        ball(s, "Ball", {0, 2, 0}, 0.25f);
    });
    steps(30);
    EXPECT_TRUE(log_.contains("Thrower on Zone: onTriggerEnter: boom"));
    EXPECT_THAT(take(), ElementsAre("Zone: enter Ball"));
}

TEST_F(PhysicsEvents, LeavingTheWorldEndsAnOverlapWithoutAnExit) {
    openScene("Hide", [](Scene& s) {
        GameObject& zone = box(s, "Zone", {0, 0, 0}, {2, 2, 2});
        zone.getComponent<BoxCollider>()->isTrigger = true;
        zone.addComponent<Recorder>();
        ball(s, "Ball", {0, 0, 0}, 0.25f).useGravity = false;
    });
    steps(2);
    EXPECT_THAT(take(), ElementsAre("Zone: enter Ball"));
    find("Ball").setActive(false);
    steps(5);
    EXPECT_THAT(take(), IsEmpty());
    find("Ball").setActive(true);  // back in, still inside: a new overlap
    steps(2);
    EXPECT_THAT(take(), ElementsAre("Zone: enter Ball"));
}

}  // namespace
}  // namespace physics_test
