// Rigid bodies: force modes over one step, freezes, the spin limit, kinematic bodies, teleports,
// bodies under moved parents and bodies added while the game runs.

#include <gmock/gmock.h>

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "physics_fixture.hpp"

namespace physics_test {
namespace {

using platform::ForceMode;
using platform::RigidbodyConstraints;

// These tests push, freeze, hold and move rigid bodies and compare the resulting velocities and
// world positions with values worked out by hand. A test opens a scene, then acts on its bodies
// either from outside, between calls to steps, or from a FixedProbe callback that runs inside the
// fixed steps. Which one is used matters: some effects must be readable straight after the call,
// others only once a step of 0.02 s has passed. Most numbers rest on floatingBall, whose lack of
// gravity and angular drag keeps the arithmetic simple.
class PhysicsBodies : public PhysicsTest {
  protected:
    /// A weightless, dragless 2 kg ball of radius 0.5 (inertia 0.2) at the origin.
    RigidBody& floatingBall(Scene& s, const std::string& name = "Ball") {
        // A solid sphere's inertia is 2/5 m r², here 0.4 * 2 * 0.25 = 0.2. Changing the mass or
        // radius changes the expected spins in the tests that use this ball.
        RigidBody& b = ball(s, name, {0, 0, 0}, 0.5f, 2.0f);
        b.useGravity = false;
        b.angularDrag = 0.0f;
        // High enough that the spins of about 5 rad/s in these tests are not clipped; the test of
        // the limit itself overrides it.
        b.maxAngularVelocity = 100.0f;
        return b;
    }
};

TEST_F(PhysicsBodies, ForceModesChangeVelocityAtOnceOrOverOneStep) {
    struct Case {
        const char* name;
        bool torque;
        ForceMode mode;
        float change;  // after one step: linear (x) or angular (z)
        bool atOnce;
    };
    // F = 10 N on 2 kg, or 1 N m on an inertia of 0.2, over a 0.02 s step.
    const Case cases[] = {
        {"force", false, ForceMode::Force, 10 * 0.02f / 2, false},
        {"impulse", false, ForceMode::Impulse, 10 / 2.0f, true},
        {"acceleration", false, ForceMode::Acceleration, 10 * 0.02f, false},
        {"velocity change", false, ForceMode::VelocityChange, 10, true},
        {"torque force", true, ForceMode::Force, 1 * 0.02f / 0.2f, false},
        {"torque impulse", true, ForceMode::Impulse, 1 / 0.2f, true},
        {"torque acceleration", true, ForceMode::Acceleration, 1 * 0.02f, false},
        {"torque velocity change", true, ForceMode::VelocityChange, 1, true},
    };
    // Force and Impulse divide by mass or inertia, while Acceleration and VelocityChange do not.
    // Force and Acceleration are also multiplied by the step time. So a 10 N force gives 10 * 0.02
    // / 2 = 0.1 m/s, and an impulse of 10 N s gives 5 m/s.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The probe writes these by reference, so the steps that run it must stay inside this loop
        // body.
        float before = 0, immediately = 0, afterStep = 0;
        openScene(c.name, [&](Scene& s) {
            auto& probe = floatingBall(s).gameObject().addComponent<FixedProbe>();
            probe.step = [&](FixedProbe& p) {
                auto& body = *p.gameObject().getComponent<RigidBody>();
                auto read = [&] { return c.torque ? body.angularVelocity().z : body.velocity().x; };
                // The first call reads, pushes and reads again, all before that step's physics;
                // the second call sees what the physics made of it.
                if (p.calls == 0) {
                    before = read();
                    if (c.torque)
                        body.addTorque({0, 0, 1}, c.mode);
                    else
                        body.addForce({10, 0, 0}, c.mode);
                    immediately = read();
                } else if (p.calls == 1) {
                    afterStep = read();
                }
            };
        });
        // Two steps are needed: with one, the probe would not run again and afterStep would stay
        // 0.
        steps(2);
        EXPECT_EQ(before, 0.0f);
        // A mode that works over the step must still read zero here. The tolerance scales with the
        // expected change, so small results such as 0.02 are held as tightly as 10.
        EXPECT_NEAR(immediately, c.atOnce ? c.change : 0.0f, 1e-5f * c.change);
        EXPECT_NEAR(afterStep, c.change, 1e-5f * c.change);
    }
}

TEST_F(PhysicsBodies, ForceAtAPositionAlsoTurnsTheBody) {
    openScene("Lever", [&](Scene& s) { floatingBall(s); });
    RigidBody& body = *find("Ball").getComponent<RigidBody>();
    // No step follows, so both parts of the impulse must show at once: 1 N s / 2 kg = 0.5 m/s
    // along y, and (1,0,0) x (0,1,0) = +z for the spin.
    body.addForceAtPosition({0, 1, 0}, {1, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(body.velocity().y, 0.5f, 1e-6f);
    EXPECT_NEAR(body.angularVelocity().z, 5.0f, 1e-5f);  // (1 m x 1 N s) / 0.2
}

TEST_F(PhysicsBodies, FreezeFlagsHoldTheirAxesAgainstForcesAndGravity) {
    using C = RigidbodyConstraints;
    struct Case {
        const char* name;
        RigidbodyConstraints constraints;
        glm::bvec3 positionHeld;
        glm::bvec3 rotationHeld;
    };
    const Case cases[] = {
        {"position x", C::FreezePositionX, {true, false, false}, {false, false, false}},
        {"position y", C::FreezePositionY, {false, true, false}, {false, false, false}},
        {"position z", C::FreezePositionZ, {false, false, true}, {false, false, false}},
        {"all rotation", C::FreezeRotation, {false, false, false}, {true, true, true}},
        {"planar",
         C::FreezePositionZ | C::FreezeRotationX | C::FreezeRotationY,
         {false, false, true},
         {true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openScene(c.name, [&](Scene& s) {
            RigidBody& b = ball(s, "Ball", {0, 0, 0});
            b.constraints = c.constraints;
            b.angularDrag = 0.0f;
            // Force and torque act on all three axes in every step, so an axis that stays still
            // does so because it is frozen, not because nothing pushed it.
            b.gameObject().addComponent<FixedProbe>().step = [](FixedProbe& p) {
                auto& body = *p.gameObject().getComponent<RigidBody>();
                body.addForce({30, 40, 50});
                body.addTorque({0.2f, 0.3f, 0.4f});
            };
        });
        steps(20);
        const auto& t = find("Ball").transform();
        const glm::vec3 w = find("Ball").getComponent<RigidBody>()->angularVelocity();
        const glm::vec3 turn = glm::eulerAngles(t.rotation());
        for (int axis = 0; axis < 3; ++axis) {
            SCOPED_TRACE(axis);
            // Exact equality: a frozen axis must not drift even by a rounding error.
            if (c.positionHeld[axis])
                EXPECT_EQ(t.position()[axis], 0.0f);
            else
                EXPECT_GT(std::abs(t.position()[axis]), 0.05f);
            if (c.rotationHeld[axis]) {
                EXPECT_EQ(w[axis], 0.0f);
                // The angle gets a small tolerance, unlike the spin, because it goes through a
                // quaternion and back to Euler angles.
                EXPECT_NEAR(turn[axis], 0.0f, 1e-6f);
            } else {
                EXPECT_GT(std::abs(w[axis]), 0.1f);
            }
        }
    }
}

TEST_F(PhysicsBodies, FreezingStopsASpinAtOnceAndUnfreezingTakesATorqueInTheSameStep) {
    openScene("Wheel", [&](Scene& s) { floatingBall(s, "Wheel"); });
    RigidBody& wheel = *find("Wheel").getComponent<RigidBody>();
    wheel.setAngularVelocity({0, 0, 5});
    steps(3);
    wheel.setFreezeRotation(true);
    // Read before any step: freezing itself clears the spin of 5 rad/s.
    EXPECT_EQ(wheel.angularVelocity(), glm::vec3(0.0f));
    const glm::quat parked = find("Wheel").transform().rotation();
    steps(5);
    // Bit-exact, so five steps of a frozen body may not even renormalise its rotation into a
    // different value.
    EXPECT_EQ(find("Wheel").transform().rotation(), parked);
    // The throttle's pattern: unfreeze, then a torque impulse, in one fixedUpdate.
    wheel.setFreezeRotation(false);
    wheel.addTorque({0, 0, -1}, ForceMode::Impulse);
    // The impulse gives -1 / 0.2 = -5 rad/s. Were the freeze still in force until the next step,
    // this torque would be lost.
    EXPECT_NEAR(wheel.angularVelocity().z, -5.0f, 1e-5f);
    steps(1);
    // Without angular drag the step leaves the spin as it was.
    EXPECT_NEAR(wheel.angularVelocity().z, -5.0f, 1e-5f);
}

TEST_F(PhysicsBodies, MaximumAngularVelocityCapsEveryStep) {
    for (const float limit : {7.0f, 30.0f, 60.0f}) {
        SCOPED_TRACE(limit);
        openScene("Spin" + std::to_string(limit), [&](Scene& s) {
            RigidBody& b = floatingBall(s, "Wheel");
            // Replaces the 100 rad/s that floatingBall sets.
            b.maxAngularVelocity = limit;
            b.gameObject().addComponent<FixedProbe>().step = [](FixedProbe& p) {
                // Each impulse would add 50 / 0.2 = 250 rad/s, far over every limit tried, so the
                // cap has to act in each step.
                p.gameObject().getComponent<RigidBody>()->addTorque({0, 0, 50}, ForceMode::Impulse);
            };
        });
        RigidBody& wheel = *find("Wheel").getComponent<RigidBody>();
        for (int i = 0; i < 10; ++i) {
            const float before = glm::eulerAngles(find("Wheel").transform().rotation()).z;
            steps(1);
            EXPECT_NEAR(glm::length(wheel.angularVelocity()), limit, 1e-3f * limit);
            // The turn during the step was taken at the capped rate too.
            const float turned = glm::eulerAngles(find("Wheel").transform().rotation()).z - before;
            // The z angle jumps by 2 pi when it passes pi, and remainder undoes that: from 3.0 to
            // -2.08 reads as -5.08 but is a turn of 1.2. This is unambiguous as the largest
            // allowed turn, 60 * 0.02 = 1.2, is below pi.
            EXPECT_LE(std::abs(std::remainder(turned, 2 * glm::pi<float>())),
                      limit * 0.02f + 1e-4f);
        }
    }
}

TEST_F(PhysicsBodies, KinematicBodyFollowsItsTransformAndIsReleasedOntoTheGround) {
    openScene("Football", [](Scene& s) {
        ground(s);
        ball(s, "Ball", {0, 0.5f, 0}).isKinematic = true;  // resting on the ground, held
        ball(s, "Target", {3, 0.5f, 0});
        // Pusher's leading face starts at 1.5 + 0.5 = 2.0 and Target's near side is at 2.5.
        box(s, "Pusher", {1.5f, 0.5f, 0}).addComponent<RigidBody>().isKinematic = true;
    });
    RigidBody& football = *find("Ball").getComponent<RigidBody>();
    football.setVelocity({2, 0, 0});  // a held body takes no velocity
    auto& pusher = find("Pusher").transform();
    for (int i = 0; i < 40; ++i) {
        // Moving the transform is what drives a kinematic body. After 40 steps of 0.02 m the face
        // is at 2.8, about 0.3 m past where Target's near side began.
        pusher.setLocalPosition(pusher.localPosition + glm::vec3(0.02f, 0, 0));  // 1 m/s on
        steps(1);
    }
    // Exact, since the held ball must have ignored both gravity and the velocity set above.
    EXPECT_EQ(find("Ball").transform().position(), glm::vec3(0, 0.5f, 0));
    EXPECT_NEAR(pusher.position().x, 2.3f, 1e-5f);
    EXPECT_GT(find("Target").transform().position().x, 3.0f + 0.05f);  // pushed along

    // Released while touching the ground: it must roll on it, not drop through.
    football.isKinematic = false;
    // Has to come after the release, because a velocity given while kinematic is dropped.
    football.setVelocity({2, 0, 0});
    steps(30);
    EXPECT_NEAR(find("Ball").transform().position().y, 0.5f, 0.02f);
    EXPECT_GT(find("Ball").transform().position().x, 0.5f);
}

TEST_F(PhysicsBodies, MovingABodysTransformTeleportsItAndKeepsItsVelocity) {
    openScene("Teleport", [&](Scene& s) { floatingBall(s); });
    RigidBody& body = *find("Ball").getComponent<RigidBody>();
    body.setVelocity({1, 0, 0});
    steps(5);
    find("Ball").transform().setLocalPosition({10, 5, 0});
    // One step of normal motion from the new place: 10 + 1 * 0.02 = 10.02. The 10 m jump itself
    // must not turn into velocity.
    steps(1);
    EXPECT_NEAR(find("Ball").transform().position().x, 10.02f, 1e-5f);
    // No gravity and no y velocity, so the height is exactly the one set.
    EXPECT_EQ(find("Ball").transform().position().y, 5.0f);
    EXPECT_NEAR(body.velocity().x, 1.0f, 1e-6f);
}

TEST_F(PhysicsBodies, ABodyUnderAMovedParentStepsInWorldSpace) {
    openScene("Vehicle", [](Scene& s) {
        ground(s);
        GameObject& vehicle = s.createObject("Vehicle");
        vehicle.transform().setLocalPosition({10, 0, 0});
        vehicle.transform().setLocalRotation(
            glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        GameObject& part = s.createObject("Part", &vehicle);
        // In the world this is (11, 2, 0): the parent's turn takes local z to x and its position
        // adds 10.
        part.transform().setLocalPosition({0, 2, 1});
        part.addComponent<SphereCollider>();
        part.addComponent<RigidBody>();
    });
    steps(80);
    // Local z of a parent turned 90 degrees about y is world x.
    const glm::vec3 p = find("Part").transform().position();
    EXPECT_NEAR(p.x, 11.0f, 1e-3f);
    EXPECT_NEAR(p.y, 0.5f, 0.02f);
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
    // The fall belongs in Part's own local position; the parent must not be moved to make up for
    // it.
    EXPECT_EQ(find("Vehicle").transform().localPosition, glm::vec3(10, 0, 0));
}

TEST_F(PhysicsBodies, BodiesOnNestedObjectsEachKeepTheirOwnWorldPose) {
    openScene("Nested", [](Scene& s) {
        ground(s);
        GameObject& frame = box(s, "Frame", {0, 2, 0});
        GameObject& wheel = s.createObject("Wheel", &frame);
        // Local to the frame, so the wheel starts at (2, 3, 0) and falls farther than the frame
        // does.
        wheel.transform().setLocalPosition({2, 1, 0});
        wheel.addComponent<SphereCollider>();
        // The wheel's body comes first, so a walk in creation order would write it before the
        // frame's and the frame's fall would drag it.
        wheel.addComponent<RigidBody>();
        frame.addComponent<RigidBody>();
    });
    steps(100);
    EXPECT_NEAR(find("Frame").transform().position().y, 0.5f, 0.02f);
    const glm::vec3 wheel = find("Wheel").transform().position();
    EXPECT_NEAR(wheel.y, 0.5f, 0.02f);
    // Its x stays at the starting 2.0 although the frame above it in the hierarchy moved as well.
    EXPECT_NEAR(wheel.x, 2.0f, 0.02f);
}

TEST_F(PhysicsBodies, ABodyAddedFromATriggerMakesAStaticColliderFall) {
    openScene("Bottles", [](Scene& s) {
        ground(s);
        box(s, "Bottle", {0, 1, 0}, glm::vec3(0.4f));  // static, floating
        GameObject& sweeper = box(s, "Sweeper", {-3, 1, 0});
        sweeper.getComponent<BoxCollider>()->isTrigger = true;
        sweeper.addComponent<RigidBody>().isKinematic = true;
        sweeper.addComponent<Recorder>().onEnter = [](Recorder&, Collider& other) {
            GameObject& o = other.gameObject();
            // The guard keeps an object that already has a body from getting a second one. The
            // mass is set once addComponent has returned, so the new body must take up a later
            // change of mass.
            if (!o.getComponent<RigidBody>()) o.addComponent<RigidBody>().mass = 3.0f;
        };
    });
    // Only the sweeper so far; the bottle is a bare collider and hangs in the air.
    EXPECT_EQ(world().counts().bodies, 1);
    auto& sweeper = find("Sweeper").transform();
    for (int i = 0; i < 100; ++i) {
        // The sweeper goes from -3 to about 1 at 0.05 m a step. Its face reaches the bottle's side
        // at -0.2 after some 46 steps, which leaves over 50 for the 0.8 m fall.
        if (sweeper.localPosition.x < 1.0f)
            sweeper.setLocalPosition(sweeper.localPosition + glm::vec3(0.05f, 0, 0));
        steps(1);
    }
    EXPECT_THAT(take(), testing::Contains("Sweeper: enter Bottle"));
    EXPECT_EQ(world().counts().bodies, 2);
    // Half the bottle's 0.4 m side, so it lies on the ground.
    EXPECT_NEAR(find("Bottle").transform().position().y, 0.2f, 0.02f);
    // The mass set after adding the body is the one it has: 3 N s gives 1 m/s.
    RigidBody& bottle = *find("Bottle").getComponent<RigidBody>();
    bottle.addForce({3, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(bottle.velocity().x, 1.0f, 1e-3f);
}

}  // namespace
}  // namespace physics_test
