// Joints: removing one frees its bodies, jointed bodies do not collide unless asked, hinge limits
// and springs, the configurable joint's driven target and the load its drive carries, and copies
// of jointed trees.

#include <gmock/gmock.h>

#include <algorithm>

#include "physics_fixture.hpp"

namespace physics_test {
namespace {

using platform::ConfigurableJoint;
using platform::HingeJoint;
using platform::JointMotion;
using testing::Contains;
using testing::IsEmpty;
using testing::Not;

class PhysicsJoints : public PhysicsTest {
  protected:
    /// An "Axle" box hinged to the world at its centre, and a "Load" box fixed to the axle just
    /// below it (the two overlap: only the joint keeps them from pushing apart).
    static void axleAndLoad(Scene& s, bool enableCollision) {
        GameObject& axle = box(s, "Axle", {0, 3, 0});
        axle.addComponent<RigidBody>();
        auto& hinge = axle.addComponent<HingeJoint>();
        hinge.axis = {0, 0, 1};
        // Hung a little low, so that once free the overlap pushes it down and out.
        GameObject& load = box(s, "Load", {0, 2.7f, 0});
        load.addComponent<RigidBody>();
        load.addComponent<Recorder>();
        auto& fixed = load.addComponent<ConfigurableJoint>();
        fixed.connectedBody = Ref(axle.getComponent<RigidBody>());
        fixed.enableCollision = enableCollision;
        fixed.xMotion = fixed.yMotion = fixed.zMotion = JointMotion::Locked;
        fixed.angularXMotion = fixed.angularYMotion = fixed.angularZMotion = JointMotion::Locked;
    }
};

TEST_F(PhysicsJoints, RemovingAJointFreesItsBodies) {
    enum class Removal { Destroy, Break, Disable };
    const std::pair<const char*, Removal> cases[] = {{"destroyed", Removal::Destroy},
                                                     {"broken", Removal::Break},
                                                     {"disabled", Removal::Disable}};
    for (const auto& [name, removal] : cases) {
        SCOPED_TRACE(name);
        openScene(name, [](Scene& s) { axleAndLoad(s, false); });
        steps(40);
        EXPECT_NEAR(find("Load").transform().position().y, 2.7f, 0.01f);
        EXPECT_THAT(take(), IsEmpty());  // jointed bodies do not collide
        EXPECT_EQ(world().counts().joints, 2);

        auto& joint = *find("Load").getComponent<ConfigurableJoint>();
        switch (removal) {
            case Removal::Destroy:
                engine().destroy(joint);
                break;
            case Removal::Break:
                joint.breakJoint();
                break;
            case Removal::Disable:
                joint.setEnabled(false);
                break;
        }
        steps(30);
        EXPECT_EQ(world().counts().joints, 1);
        EXPECT_LT(find("Load").transform().position().y, 2.0f);
        EXPECT_NEAR(find("Axle").transform().position().y, 3.0f, 0.01f);
        // Free of the joint, the two overlapping boxes meet at once.
        EXPECT_THAT(take(), Contains("Load: collision Axle"));
    }
}

TEST_F(PhysicsJoints, JointedBodiesCollideOnlyWhenTheJointAllowsIt) {
    for (const bool enable : {false, true}) {
        SCOPED_TRACE(enable ? "collision enabled" : "collision off");
        openScene(enable ? "On" : "Off", [&](Scene& s) { axleAndLoad(s, enable); });
        steps(5);
        if (enable)
            EXPECT_THAT(take(), Contains("Load: collision Axle"));
        else
            EXPECT_THAT(take(), Not(Contains("Load: collision Axle")));
    }
}

TEST_F(PhysicsJoints, HingeLimitsAndSpringHoldAPendulum) {
    struct Case {
        const char* name;
        std::optional<platform::JointLimits> limits;
        std::optional<platform::JointSpring> spring;
        float lowest;  // the lowest angle seen must stay above this
        float settlesNear;
    };
    const Case cases[] = {
        // A 2 m bar hinged at one end swings down to -90 and beyond.
        {"free", std::nullopt, std::nullopt, -360, -90},
        {"limited", platform::JointLimits{-20, 20}, std::nullopt, -21.5f, -20},
        {"sprung to 30", std::nullopt, platform::JointSpring{150, 30, 30}, -5, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openScene(c.name, [&](Scene& s) {
            GameObject& arm = box(s, "Arm", {1, 3, 0}, {2, 0.2f, 0.2f});
            auto& body = arm.addComponent<RigidBody>();
            body.drag = 1.0f;  // enough to settle within the run
            body.angularDrag = 1.0f;
            auto& hinge = arm.addComponent<HingeJoint>();
            hinge.anchor = {-1, 0, 0};
            hinge.axis = {0, 0, 1};
            hinge.limits = c.limits;
            hinge.spring = c.spring;
        });
        auto& hinge = *find("Arm").getComponent<HingeJoint>();
        float lowest = 0;
        for (int i = 0; i < 400; ++i) {
            steps(1);
            lowest = std::min(lowest, hinge.angle());
        }
        EXPECT_GT(lowest, c.lowest);
        EXPECT_NEAR(hinge.angle(), c.settlesNear, 4.0f);
        // The hinge holds its pivot wherever the arm points.
        const auto& t = find("Arm").transform();
        const glm::vec3 pivot = t.position() + t.rotation() * glm::vec3(-1, 0, 0);
        EXPECT_NEAR(glm::length(pivot - glm::vec3(0, 3, 0)), 0.0f, 0.01f);
    }
}

TEST_F(PhysicsJoints, ConfigurableJointDrivesItsTargetAlongFreeAxesAndHoldsLockedOnes) {
    openScene("Hips", [](Scene& s) {
        RigidBody& pelvis = ball(s, "Pelvis", {0, 2, 0}, 0.2f);
        pelvis.useGravity = false;
        auto& hips = pelvis.gameObject().addComponent<ConfigurableJoint>();
        hips.xMotion = JointMotion::Free;
        hips.yMotion = JointMotion::Limited;
        hips.linearLimit = 0.3f;
        hips.zMotion = JointMotion::Locked;
        hips.angularXMotion = hips.angularYMotion = hips.angularZMotion = JointMotion::Locked;
        hips.xDrive = hips.yDrive = {60, 12};
        pelvis.gameObject().addComponent<FixedProbe>().step = [](FixedProbe& p) {
            // Pushes that the locked motions must take.
            auto& b = *p.gameObject().getComponent<RigidBody>();
            b.addForce({0, 0, 5});
            b.addTorque({1, 1, 1});
        };
    });
    auto& hips = *find("Pelvis").getComponent<ConfigurableJoint>();
    const auto& t = find("Pelvis").transform();
    hips.targetPosition = {0.5f, -0.6f, 0};  // y asks past its limit
    steps(150);
    EXPECT_NEAR(hips.currentPosition().x, 0.5f, 0.02f);
    EXPECT_NEAR(hips.currentPosition().y, -0.3f, 0.02f);
    EXPECT_NEAR(t.position().x, 0.5f, 0.02f);
    EXPECT_NEAR(t.position().z, 0.0f, 0.01f);
    EXPECT_NEAR(glm::angle(t.rotation()), 0.0f, 0.02f);
    // Moved a little every frame, as the lean does, the target is followed.
    for (int i = 0; i < 100; ++i) {
        hips.targetPosition = glm::mix(hips.targetPosition, glm::vec3(-0.4f, 0, 0), 0.05f);
        steps(1);
    }
    steps(100);
    EXPECT_NEAR(t.position().x, -0.4f, 0.03f);
}

// A body hung from the world on a sprung slide, as a bike's fork carries its share of the bike:
// it settles where its spring carries its weight (m g / k), light or heavy, and stays there.
TEST_F(PhysicsJoints, ADriveCarriesItsLoadAtTheSagItsSpringGives) {
    struct Case {
        float mass, spring, damper;
    };
    for (const Case c : {Case{1.5f, 6000, 40}, Case{20.0f, 4000, 300}, Case{4.0f, 3000, 100}}) {
        SCOPED_TRACE(testing::Message() << c.mass << " kg on " << c.spring << " N/m");
        openScene("Slide", [&](Scene& s) {
            RigidBody& load = ball(s, "Load", {0, 2, 0}, 0.2f, c.mass);
            auto& slide = load.gameObject().addComponent<ConfigurableJoint>();
            slide.yMotion = JointMotion::Limited;
            slide.linearLimit = 0.3f;
            slide.xMotion = slide.zMotion = JointMotion::Locked;
            slide.angularXMotion = slide.angularYMotion = slide.angularZMotion =
                JointMotion::Locked;
            slide.yDrive = {c.spring, c.damper};
        });
        steps(200);
        const auto& slide = *find("Load").getComponent<ConfigurableJoint>();
        const float sag = c.mass * 9.81f / c.spring;
        EXPECT_NEAR(slide.currentPosition().y, -sag, 0.1f * sag + 0.001f);
        EXPECT_NEAR(find("Load").getComponent<RigidBody>()->velocity().y, 0.0f, 0.01f);
    }
}

TEST_F(PhysicsJoints, ACopiedTreeIsJointedToItsOwnBodies) {
    openScene("Copies", [](Scene& s) {
        GameObject& rig = s.createObject("Rig");
        GameObject& a = box(s, "A", {0, 3, 0}, glm::vec3(0.5f), &rig);
        a.addComponent<RigidBody>().useGravity = false;
        GameObject& b = box(s, "B", {1, 3, 0}, glm::vec3(0.5f), &rig);
        b.addComponent<RigidBody>().useGravity = false;
        b.addComponent<HingeJoint>().connectedBody = Ref(a.getComponent<RigidBody>());
    });
    GameObject& copy = engine().instantiate(find("Rig"), glm::vec3(0, 0, 5), glm::quat(1, 0, 0, 0));
    GameObject& copyA = copy.transform().find("A")->gameObject();
    GameObject& copyB = copy.transform().find("B")->gameObject();
    EXPECT_EQ(copyB.getComponent<HingeJoint>()->connectedBody.get(),
              copyA.getComponent<RigidBody>());
    steps(1);
    EXPECT_EQ(world().counts().joints, 2);
    // Pulling the copy's A drags the copy's B along, not the template's.
    copyA.getComponent<RigidBody>()->setVelocity({0, 2, 0});
    steps(20);
    EXPECT_GT(copyB.transform().position().y, 3.02f);
    EXPECT_NEAR(glm::distance(copyA.transform().position(), copyB.transform().position()), 1.0f,
                0.01f);
    EXPECT_EQ(find("B").transform().position(), glm::vec3(1, 3, 0));
}

}  // namespace
}  // namespace physics_test
