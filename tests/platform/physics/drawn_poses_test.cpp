// Drawn poses: a body is drawn between its last two steps by the frame's fraction of a step, so
// slow motion moves it every frame while its Transform (and so physics) keeps fixed steps;
// what rides on a body is drawn with it; a body moved by game code is drawn where it stands.

#include "platform/core/drawn_poses.hpp"
#include "physics_fixture.hpp"

namespace physics_test {
namespace {

class DrawnPosesTest : public PhysicsTest {
  protected:
    RigidBody* body = nullptr;
    GameObject* rider = nullptr;  // a child of the falling body, drawn with it

    void SetUp() override {
        openScene("Fall", [&](Scene& s) {
            body = &ball(s, "Ball", {0.0f, 20.0f, 0.0f});
            rider = &s.createObject("Rider", &body->gameObject());
            rider->transform().setLocalPosition({1.0f, 0.0f, 0.0f});
        });
    }
    float drawnY(const GameObject& o) { return platform::drawnPosition(o.transform()).y; }
};

TEST_F(DrawnPosesTest, SlowMotionDrawsEveryFrameWhileTheBodyMovesOnlyEachStep) {
    steps(3);  // falling already, so every step moves it
    engine().time().setTimeScale(0.2f);
    std::vector<float> stepped, drawn;
    for (int i = 0; i < 20; ++i) {
        engine().frame(1.0 / 60.0);
        stepped.push_back(body->transform().position().y);
        drawn.push_back(drawnY(body->gameObject()));
    }
    int steppedChanges = 0;
    for (std::size_t i = 1; i < drawn.size(); ++i) {
        EXPECT_LT(drawn[i], drawn[i - 1]) << "frame " << i << " drawn as still";
        if (stepped[i] != stepped[i - 1]) ++steppedChanges;
    }
    // 20 frames of 1/60 s at a fifth of the speed hold 20/300 s = 3.3 steps.
    EXPECT_LE(steppedChanges, 4);
    // Never ahead of the simulation, and at most one step behind it.
    for (std::size_t i = 0; i < drawn.size(); ++i) EXPECT_GE(drawn[i], stepped[i]);
}

TEST_F(DrawnPosesTest, WhatRidesOnABodyIsDrawnWithIt) {
    steps(3);
    engine().time().setTimeScale(0.5f);
    engine().frame(1.0 / 60.0);
    const glm::vec3 ballAt = platform::drawnPosition(body->transform());
    const glm::vec3 riderAt = platform::drawnPosition(rider->transform());
    EXPECT_NE(ballAt.y, body->transform().position().y) << "between two steps";
    EXPECT_NEAR(riderAt.x - ballAt.x, 1.0f, 1e-4f);
    EXPECT_NEAR(riderAt.y, ballAt.y, 1e-4f);
}

TEST_F(DrawnPosesTest, ABodyMovedByGameCodeIsDrawnWhereItStands) {
    steps(3);
    engine().time().setTimeScale(0.5f);
    engine().frame(1.0 / 60.0);
    body->transform().setPosition({5.0f, 3.0f, 0.0f});
    EXPECT_EQ(platform::drawnPosition(body->transform()), glm::vec3(5.0f, 3.0f, 0.0f));
    EXPECT_EQ(platform::drawnPosition(rider->transform()), glm::vec3(6.0f, 3.0f, 0.0f));
}

TEST_F(DrawnPosesTest, AStillBodyAndObjectsWithoutBodiesAreDrawnWhereTheyAre) {
    openScene("Rest", [&](Scene& s) {
        ground(s);
        GameObject& free = s.createObject("Free");
        free.transform().setLocalPosition({2.0f, 2.0f, 2.0f});
        RigidBody& parked = ball(s, "Parked", {0.0f, 3.0f, 0.0f});
        parked.isKinematic = true;  // kinematic bodies follow their Transforms: nothing to blend
    });
    steps(2);
    engine().time().setTimeScale(0.3f);
    engine().frame(1.0 / 60.0);
    for (const char* name : {"Free", "Parked", "Ground"}) {
        const platform::Transform& t = find(name).transform();
        EXPECT_EQ(platform::drawnWorldMatrix(t), t.localToWorld()) << name;
    }
}

}  // namespace
}  // namespace physics_test
