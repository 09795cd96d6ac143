// The riding cameras and the frame counter.

#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/store/progress_store.hpp"
#include "platform/ui/widgets.hpp"
#include "riding/follow_cameras.hpp"
#include "riding/follow_framing.hpp"
#include "riding/hud_fps.hpp"
#include "support/test_engine.hpp"

namespace {

using platform::GameObject;

// Plain objects are placed by hand, without physics, and after some frames the tests read where a
// camera ended up or what the frame counter wrote. build() creates the bike and the camera first
// and then runs the test's callback, which can therefore attach components to them while the scene
// is still being built. The chase camera finds its bike through the stored vehicle number, so
// tests that use it store that number before build(). The frame counter tests open scenes of their
// own and leave both pointers null.
class Cameras : public testing_support::EngineTest {
  protected:
    GameObject* bike = nullptr;
    GameObject* camera = nullptr;
    void build(const std::function<void(platform::Scene&)>& more = {}) {
        openScene("Cameras", [&](platform::Scene& s) {
            bike = &s.createObject("Bike");
            camera = &s.createObject("Main Camera");
            if (more) more(s);
        });
    }
    // A turn about y from +z towards +x: 0 faces +z and 90 faces +x.
    static glm::quat yaw(float degrees) {
        return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
    }
};

TEST_F(Cameras, SmoothFollowSettlesBehindAndAboveLookingAtTheTarget) {
    store().setInt("Vehicle", 2);
    GameObject* other = nullptr;
    build([&](platform::Scene& s) {
        other = &s.createObject("OtherBike");
        auto& follow = camera->addComponent<game::SmoothFollow>();
        // The wrong bike comes first and stays at the origin, so picking entry 0 would also put
        // the camera in the wrong place.
        follow.BikeTarget = {*other, *bike};
        follow.Angley = 0.0f;
    });
    bike->transform().setLocalPosition({5, 2, 0});
    bike->transform().setLocalRotation(yaw(90));  // facing +x
    // Long enough for the smoothing to die out, which is what allows tolerances of a hundredth.
    seconds(10);
    auto& follow = *camera->getComponent<game::SmoothFollow>();
    EXPECT_EQ(follow.target.get(), bike) << "vehicle 2 is entry 1";
    const glm::vec3 cam = camera->transform().position();
    // The bike faces +x, so behind it is towards -x: 10 back from 5 gives -5, and 5 above 2 gives
    // 7.
    EXPECT_NEAR(cam.x, 5.0f - 10.0f, 0.01f);
    EXPECT_NEAR(cam.y, 2.0f + 5.0f, 0.01f);
    EXPECT_NEAR(cam.z, 0.0f, 0.01f);
    const glm::vec3 toBike = glm::normalize(bike->transform().position() - cam);
    // Both vectors have length 1, so their dot product is 1 only when the camera looks straight at
    // the bike.
    EXPECT_NEAR(glm::dot(camera->transform().forward(), toBike), 1.0f, 1e-4f);
}

TEST_F(Cameras, FramingLooksAheadAndPullsBackWithSpeedThenSettlesWhenStill) {
    store().setInt("Vehicle", 1);
    build([&](platform::Scene&) {
        auto& follow = camera->addComponent<game::SmoothFollow>();
        follow.BikeTarget = {*bike};
        follow.Angley = 0.0f;
        follow.distance = 8.0f;
        camera->addComponent<game::FollowFraming>();
    });
    // Facing +z, so the chase camera alone sits straight behind, at the bike's x.
    for (int i = 0; i < 300; ++i) {
        // 0.2 a frame is 12 units a second. The bike slides along x while facing z, so looking
        // ahead shows in x alone and pulling back in z alone.
        bike->transform().setLocalPosition({0.2f * static_cast<float>(i), 0, 0});
        frames(1);
    }
    glm::vec3 cam = camera->transform().position();
    glm::vec3 at = bike->transform().position();
    EXPECT_GT(cam.x - at.x, 0.5f) << "ahead in the riding direction";
    // The chase distance is 8, so anything beyond it comes from the framing.
    EXPECT_LT(cam.z - at.z, -8.5f) << "pulled back with speed";
    seconds(10);  // standing still
    cam = camera->transform().position();
    at = bike->transform().position();
    EXPECT_NEAR(cam.x, at.x, 0.05f);
    EXPECT_NEAR(cam.z, at.z - 8.0f, 0.05f);
}

TEST_F(Cameras, SmoothFollowTurnsTheShortWayRound) {
    store().setInt("Vehicle", 1);
    build([&](platform::Scene&) {
        auto& follow = camera->addComponent<game::SmoothFollow>();
        follow.BikeTarget = {*bike};
        follow.Angley = 0.0f;
    });
    camera->transform().setLocalRotation(yaw(10));
    bike->transform().setLocalRotation(yaw(350));
    // Only one frame: once settled, the heading would be 350 whichever way the camera had turned.
    // The short way is 20 degrees through 0, the long way 340 through 180.
    frames(1);
    const float heading = game::headingOf(camera->transform());
    // Moved from 10 toward 350 through 0: just below 10 (or past 0 into the 350s), never up
    // toward 180.
    EXPECT_TRUE(heading < 10.0f || heading > 340.0f) << heading;
}

TEST_F(Cameras, ChaseCamerasSkipAMissingTarget) {
    store().setInt("Vehicle", 1);
    build([&](platform::Scene&) {
        auto& follow = camera->addComponent<game::SmoothFollow>();
        follow.BikeTarget = {*bike};
        camera->addComponent<game::CameraFollow2D>();
    });
    // Lets the chase camera take up its target first, so the test covers a target that vanishes.
    // The 2D camera beside it covers one that was never set.
    frames(1);
    const glm::vec3 before = camera->transform().position();
    // The bike is gone at once, before the next frame, and the fixture's pointer to it must not be
    // used after this.
    engine().destroyImmediate(*bike);
    frames(5);
    EXPECT_EQ(camera->transform().position(), before);
    EXPECT_EQ(log_.errors(), 0);
}

TEST_F(Cameras, CameraFollow2DCopiesXAndYAndKeepsItsDepth) {
    build([&](platform::Scene&) { camera->addComponent<game::CameraFollow2D>(); });
    camera->transform().setLocalPosition({0, 0, -12});
    camera->getComponent<game::CameraFollow2D>()->target = *bike;
    bike->transform().setLocalPosition({3, 4, 5});
    // One frame is enough for an exact match, since this camera copies the position without
    // smoothing.
    frames(1);
    EXPECT_EQ(camera->transform().position(), glm::vec3(3, 4, -12));
}

TEST_F(Cameras, LerpCameraBlendsOverPlayTimeAndStaysAtTheEnd) {
    GameObject *from = nullptr, *to = nullptr;
    build([&](platform::Scene& s) {
        from = &s.createObject("From");
        to = &s.createObject("To");
        from->transform().setLocalRotation(yaw(0));
        to->transform().setLocalRotation(yaw(90));
        auto& l = camera->addComponent<game::lerpcamera>();
        l.from = *from;
        l.to = *to;
    });
    seconds(5);  // t = 0.5: half way
    EXPECT_NEAR(game::headingOf(camera->transform()), 45.0f, 1.0f);
    // Twelve seconds in all, two past the end of the blend. Without a limit t would be 1.2 and the
    // heading 108.
    seconds(7);
    EXPECT_NEAR(game::headingOf(camera->transform()), 90.0f, 0.01f);
}

TEST_F(Cameras, HudFpsShowsTheRateInItsColour) {
    struct Case {
        int framesPerSecond;
        const char* text;
        glm::vec4 color;
    };
    const Case cases[] = {{60, "60.00 FPS", {0, 1, 0, 1}},
                          {20, "20.00 FPS", {1, 1, 0, 1}},
                          {8, "8.00 FPS", {1, 0, 0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.framesPerSecond);
        relaunch();
        // Declared inside the loop because each relaunch and new scene brings a new text object.
        platform::Text* text = nullptr;
        openScene("Fps", [&](platform::Scene& s) {
            GameObject& o = s.createObject("FPS");
            text = &o.addComponent<platform::Text>();
            o.addComponent<game::HUDFPS>();
        });
        // One second of game time at the given rate, for example 8 frames of 0.125 seconds.
        for (int i = 0; i < c.framesPerSecond; ++i) engine().frame(1.0 / c.framesPerSecond);
        EXPECT_EQ(text->text, c.text);
        EXPECT_EQ(text->color, c.color);
    }
}

TEST_F(Cameras, HudFpsIgnoresPausedFramesAndNeedsAText) {
    platform::Text* text = nullptr;
    openScene("Fps", [&](platform::Scene& s) {
        GameObject& o = s.createObject("FPS");
        text = &o.addComponent<platform::Text>();
        o.addComponent<game::HUDFPS>();
        // Shares the scene with the working counter, to show that the one without a text switches
        // itself off and leaves the other running.
        s.createObject("NoText").addComponent<game::HUDFPS>();
    });
    frames(15);
    engine().time().setTimeScale(0.0f);
    frames(30);  // no game time passes: no readout, and nothing poisons the average
    engine().time().setTimeScale(1.0f);
    // With the 15 before the pause this makes 31 running frames, about 0.52 seconds of game time,
    // and that must be enough for a readout.
    frames(16);
    EXPECT_EQ(text->text, "60.00 FPS");
    EXPECT_TRUE(log_.contains("UtilityFramesPerSecond needs a GUIText component!"));
    EXPECT_FALSE(
        engine().scenes().active().find("NoText")->getComponent<game::HUDFPS>()->enabled());
}

}  // namespace
