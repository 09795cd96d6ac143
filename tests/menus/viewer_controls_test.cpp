// The garage viewer: the angle clamp, the turntable and the orbiting camera under drags.

#include <glm/gtc/quaternion.hpp>

#include "menus/viewer_controls.hpp"
#include "platform/core/game_object.hpp"
#include "platform/input/input.hpp"
#include "support/test_engine.hpp"

namespace {

using game::MouseOrbitScript;
using game::ObjectRotate;
using game::PointerEventTrigger;

// Checks the angle clamp on plain numbers, then drives the turntable and the orbiting camera with
// touches frame by frame. Both classes must clamp alike: an angle beyond a full turn gets a single
// correction of 360 and is then held to the limits, so -800 becomes -440 and not -80, and 370 with
// limits 0 to 90 becomes 10. The scene tests keep a pointer to the component they create, which is
// good only while that scene is open.
TEST(AngleClamp, OneCorrectionEachWayThenTheLimits) {
    struct Case {
        float angle, min, max, expected;
    };
    for (const Case& c : {Case{-400, -1000, 1000, -40}, Case{400, -1000, 1000, 40},
                          Case{-800, -1000, 1000, -440}, Case{800, -1000, 1000, 440},
                          Case{30, 0, 0, 0}, Case{-20, -10, 10, -10}, Case{370, 0, 90, 10}}) {
        SCOPED_TRACE(c.angle);
        EXPECT_FLOAT_EQ(MouseOrbitScript::ClampAngle(c.angle, c.min, c.max), c.expected);
        EXPECT_FLOAT_EQ(ObjectRotate::ClampXAngle(c.angle, c.min, c.max), c.expected);
    }
}

class ViewerTest : public testing_support::EngineTest {
  protected:
    // The position stays at the middle of a 1280 by 720 screen and only the delta carries
    // movement, so the finger is over the surface in every phase.
    platform::Touch finger(platform::TouchPhase phase, glm::vec2 delta = {0, 0}) {
        return {.fingerId = 0, .position = {640, 360}, .deltaPosition = delta, .phase = phase};
    }
    // Yaw comes from the forward direction: 0 faces along positive z, and the result lies between
    // -180 and 180 degrees.
    float yawOf(const platform::GameObject& o) {
        const glm::vec3 f = o.transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
};

TEST_F(ViewerTest, TurntableSpinsIdleAndFollowsAMovingFinger) {
    ObjectRotate* turntable = nullptr;
    openScene("Viewer", [&](platform::Scene& s) {
        turntable = &s.createObject("Bike").addComponent<ObjectRotate>();
    });
    frames(30);
    EXPECT_NEAR(yawOf(turntable->gameObject()), 0.0f, 1e-4f) << "speed 0: it stays still";

    turntable->speed = 30.0f;
    turntable->rotateRight();
    // rotateRight turns the positive speed negative, which gives the -30 degrees expected after
    // one second.
    EXPECT_FLOAT_EQ(turntable->speed, -30.0f);
    seconds(1.0);
    EXPECT_NEAR(yawOf(turntable->gameObject()), -30.0f, 1.0f);

    // A resting finger changes nothing; a moving one sets the yaw from x, snapping the spin away.
    engine().input().setTouches({finger(platform::TouchPhase::Stationary)});
    frames(5);
    EXPECT_NEAR(yawOf(turntable->gameObject()), -30.0f, 1.0f);
    engine().input().setTouches({finger(platform::TouchPhase::Moved, {20, 0})});
    frames(1);
    // 20 * 0.1 is 2, times -250 is -500, times 0.007 is -3.5 degrees. The yaw jumps there from
    // about -30 instead of adding to it.
    const float expected = 20 * 0.1f * -250.0f * 0.007f;
    EXPECT_FLOAT_EQ(turntable->x, expected);
    EXPECT_NEAR(yawOf(turntable->gameObject()), expected, 0.1f);
}

TEST_F(ViewerTest, OrbitIgnoresVerticalDragsAtZeroLimitsAndResumesItsIdleTurn) {
    MouseOrbitScript* orbit = nullptr;
    openScene("Viewer", [&](platform::Scene& s) {
        auto& surface = s.createObject("Surface").addComponent<PointerEventTrigger>();
        // The surface needs a size, or the finger at 640, 360 would have nothing to land on.
        surface.rect.size = {1280, 720};
        auto& target = s.createObject("Target");
        auto& camera = s.createObject("Camera");
        orbit = &camera.addComponent<MouseOrbitScript>();
        orbit->target = target;
        orbit->distance = 5.0f;
        orbit->rotateSpeed = 0.5f;
    });
    frames(1);
    const float idleStart = orbit->x;
    frames(10);
    // The idle turn goes by frames, not seconds: ten frames at 0.5 make 5 degrees.
    EXPECT_NEAR(orbit->x - idleStart, 5.0f, 1e-3f) << "half a degree a frame";

    auto& input = engine().input();
    // The touch gets a frame of its own to begin before it moves.
    input.setTouches({finger(platform::TouchPhase::Began)});
    frames(1);
    input.setTouches({finger(platform::TouchPhase::Moved, {10, 40})});
    frames(1);
    EXPECT_TRUE(orbit->isDrag);
    EXPECT_TRUE(log_.contains("Drag"));
    const float dragged = orbit->x;
    frames(1);
    // The same touch is still set, so its delta of 10 counts again in this frame: 10 * 0.1 * 250 *
    // 0.02 is 5 degrees.
    EXPECT_NEAR(orbit->x - dragged, 10 * 0.1f * 250.0f * 0.02f, 1e-3f);
    EXPECT_FLOAT_EQ(orbit->y, 0.0f) << "limits 0 and 0 hold the pitch";

    input.setTouches({finger(platform::TouchPhase::Ended)});
    frames(1);
    EXPECT_FALSE(orbit->isDrag);
    // The ended touch is removed, so the next frame has only the idle turn to apply.
    input.setTouches({});
    const float released = orbit->x;
    frames(1);
    EXPECT_NEAR(orbit->x - released, 0.5f, 1e-3f) << "the idle turn is back";

    // The camera keeps its distance from the target once it has caught up.
    seconds(2.0);
    // The target was left at the origin, so the length of the camera's position is its distance
    // from the target.
    EXPECT_NEAR(glm::length(orbit->transform().position()), 5.0f, 0.05f);
}

TEST_F(ViewerTest, OrbitWithoutATurnComesToRestExactlyOnItsPose) {
    // A camera that keeps moving by a rounding step redraws the screen every frame.
    MouseOrbitScript* orbit = nullptr;
    openScene("Viewer", [&](platform::Scene& s) {
        // No rotateSpeed is set here, so nothing but the approach to the pose moves the camera.
        s.createObject("Surface").addComponent<PointerEventTrigger>().rect.size = {1280, 720};
        auto& target = s.createObject("Target");
        target.transform().setPosition({0.3f, 0.7f, -0.2f});
        auto& camera = s.createObject("Camera");
        camera.transform().setPosition({2, 1, -3});
        orbit = &camera.addComponent<MouseOrbitScript>();
        orbit->target = target;
        orbit->distance = 4.6f;
        orbit->yMinLimit = 2.0f;
        orbit->yMaxLimit = 35.0f;
    });
    orbit->y = 25.0f;
    for (double dt : {1.0 / 60.0, 1.0 / 57.0, 1.0 / 63.0}) {  // the window's uneven frames
        SCOPED_TRACE(dt);
        // 300 frames, about five seconds, give the camera time to arrive before its pose is
        // recorded.
        for (int i = 0; i < 300; ++i) engine().frame(dt);
        const glm::vec3 position = orbit->transform().position();
        const glm::quat rotation = orbit->transform().rotation();
        engine().frame(dt);
        // The comparison is exact on purpose: a tolerance would hide the tiny steps this test is
        // about.
        EXPECT_EQ(orbit->transform().position(), position);
        EXPECT_EQ(orbit->transform().rotation(), rotation);
    }
    EXPECT_NEAR(glm::distance(orbit->transform().position(), glm::vec3(0.3f, 0.7f, -0.2f)), 4.6f,
                1e-4f);
}

}  // namespace
