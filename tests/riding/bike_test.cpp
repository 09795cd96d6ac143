// The bike on real physics: throttle, brake, lean, wheelie, the ground probe, the crash and the
// finish, the reload keys, and the same ride twice.

#include <cmath>

#include "course/checkpoint.hpp"
#include "levels/free_mode_game_manager.hpp"
#include "platform/audio/null_audio_device.hpp"
#include "platform/backend/device_input.hpp"
#include "platform/core/game_object.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/configurable_joint.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/sphere_collider.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/store/progress_store.hpp"
#include "riding/body_trigger.hpp"
#include "riding/follow_cameras.hpp"
#include "riding/motorcycle_controller.hpp"
#include "scenes/bike_prefab.hpp"
#include "scenes/terrain.hpp"
#include "scenes/vehicle_data.hpp"
#include "support/test_engine.hpp"

namespace {

using game::Motorcycle_Controller;
using platform::GameObject;

// The defaults put the first motorbike, upright, on flat dirt at x 0. A test names just the fields
// it changes, in the order they are declared here, as designated initializers require.
struct Yard {         // what the test yard holds
    int vehicle = 0;  // entry of the catalogue: 0-7 motorbikes, 8-15 bicycles
    float groundTop = 0.0f;
    const char* groundTag = "ground";
    bool dirt = true;
    bool ground = true;
    float bikeHeight = 0.02f;  // where the wheels stand
    bool is2D = false;
    float roll = 0.0f;                        // degrees about z: 180 puts the bike on its back
    std::vector<game::TrackSegment> track{};  // empty: 200 m of flat
};

/// A bike alone on flat ground (or over nothing), with a camera that can follow it.
class Bike : public testing_support::EngineTest {
  protected:
    void build() { build(Yard{}); }
    // Registers a scene made from `s` and switches to it, so the bike is built by the same scene
    // loading that a reload goes through. A failed ASSERT in here returns from build alone; the
    // calling test runs on.
    void build(Yard s) {
        setup_ = s;
        // The builder keeps its own copy of `s`: it runs again when the scene reloads, long after
        // build has returned.
        engine().scenes().registerScene("Yard", [s](platform::Scene& scene) {
            if (s.ground) {
                game::TrackDef track;
                // The track begins 40 m behind the bike, which stands at x 0, so it can roll or
                // reverse without leaving the ground. The default 200 m of flat then reach to x
                // 160.
                track.startX = -40.0f;
                track.segments = s.track;
                if (track.segments.empty())
                    track.segments = {
                        {.kind = game::TrackSegment::Kind::Flat, .length = 200.0f, .dirt = s.dirt}};
                game::buildTrack(scene, track);
                // Only the exact tag "ground" is replaced. Pieces tagged "Ground" with a capital,
                // such as the dirt skin, keep their tag.
                for (auto& o : scene.objects())
                    if (o->tag == "ground") o->tag = s.groundTag;
                if (std::string(s.groundTag) != "ground") {
                    // Keep the finish out of the way of these tests.
                    platform::Transform& finish =
                        scene.findIncludingInactive("Finish")->transform();
                    finish.setLocalPosition(
                        {finish.localPosition.x, -50.0f, finish.localPosition.z});
                }
            }
            // The camera carries both followers, since a crash hands the rider's arm to one in a
            // 3D yard and to the other in a 2D yard.
            GameObject& camera = scene.createObject("Main Camera");
            camera.tag = "MainCamera";
            auto& follow = camera.addComponent<game::SmoothFollow>();
            camera.addComponent<game::CameraFollow2D>();
            GameObject& vehicle = scene.createObject("Vehicle1");
            vehicle.tag = "Player";
            vehicle.transform().setLocalPosition({0.0f, s.bikeHeight, 0.0f});
            vehicle.transform().setLocalRotation(
                glm::angleAxis(glm::radians(s.roll), glm::vec3(0.0f, 0.0f, 1.0f)));
            const auto& catalogue = game::vehicleCatalogue();
            // Maps the one running number onto two lists: 5 is motorbikes[5], while 11 is
            // bicycles[3]. Numbers outside 0 to 15 would index past a list.
            const auto& def = s.vehicle < 8
                                  ? catalogue.motorbikes[static_cast<std::size_t>(s.vehicle)]
                                  : catalogue.bicycles[static_cast<std::size_t>(s.vehicle - 8)];
            auto& bike = game::buildBike(scene, vehicle, def);
            bike.is2D = s.is2D;
            // Set last because the bike's body exists only once buildBike has run.
            follow.BikeTarget = {bike.body->gameObject()};
        });
        // Stays 1 whichever catalogue entry is built, because the yard's bike object is named
        // Vehicle1 every time.
        store().setInt("Vehicle", 1);
        ASSERT_TRUE(engine().scenes().switchNow("Yard"));
        frames(1);
        ASSERT_TRUE(Motorcycle_Controller::instance);
    }
    // Looked up afresh on each call, so it names the current bike after a relaunch or a reload,
    // where a kept reference would still mean the old one. Needs a build first.
    Motorcycle_Controller& bike() { return *Motorcycle_Controller::instance; }
    platform::RigidBody& frame() { return *bike().body; }
    // Angle of the bike's own x axis above the horizontal: 0 is level, positive is nose up. A nose
    // pointing along (0.94, 0.34) gives about 20 degrees. The result wraps at 180, so a bike on
    // its back reads near 180 or -180.
    float pitchDegrees() {
        const glm::vec3 nose = frame().transform().right();
        return glm::degrees(std::atan2(nose.y, nose.x));
    }
    /// The keyboard's riding keys and the tilt as a player holds them (the keys lean the hips
    /// too, the buttons do not).
    struct Keys {
        bool throttle = false, brake = false, back = false, forward = false;
        float tilt = 0.0f;
    };
    // Writes all four keys and the tilt each time, so a field left out releases its key, and
    // keys({}) lets go of everything. What is set stays held until the next call.
    void keys(Keys k) {
        platform::Input& in = engine().input();
        in.setKey("up", k.throttle);
        in.setKey("down", k.brake);
        in.setKey("left", k.back);
        in.setKey("right", k.forward);
        // Keeps the acceleration at length 1: a tilt of 0.6 gives (0.6, -0.8, 0). The tilt must
        // stay within -1 to 1, or the root is of a negative number.
        in.setAcceleration({k.tilt, -std::sqrt(1.0f - k.tilt * k.tilt), 0.0f});
    }
    // Signed speed along x: negative when the bike rolls backwards, and without the vertical part
    // on a slope or in a jump.
    float speedAlong() { return frame().velocity().x; }
    /// How high the front tyre is off the ground under it.
    float frontClearance() {
        // Casts a ray straight down from the wheel's centre and takes the tyre's radius off the
        // distance. A centre at 0.40 over ground at 0 with a radius of 0.35 leaves 0.05. With no
        // ground within 10 m the answer is 10, which reads as high up.
        const glm::vec3 at = bike().frontWheel->transform().position();
        platform::RaycastHit hit;
        if (!platform::Physics::raycast(at, {0, -1, 0}, 10.0f,
                                        platform::Physics::kDefaultRaycastLayers, &hit))
            return 10.0f;
        const auto* tyre = bike().frontWheel->gameObject().getComponent<platform::SphereCollider>();
        return at.y - tyre->radius - hit.point.y;
    }
    /// Throttle on flat ground until the bike rides at `speed` m/s; false when it never does.
    bool rideUpTo(float speed) {
        keys({.throttle = true});
        // Gives up after 600 frames, ten seconds at 60 a second.
        for (int i = 0; i < 600; ++i) {
            frames(1);
            // Returns with the throttle still held, so the caller must set the keys for what comes
            // next.
            if (speedAlong() >= speed) return true;
        }
        return false;
    }
    /// Holds one riding button for `seconds` (0 releases all).
    void hold(int speed, int rotation, double seconds) {
        // Speed 1 is throttle and 2 is brake; rotation 1 leans back and 2 forward. The values are
        // static and stay set after the time is up, so a later step rides on with them unless it
        // changes them.
        Motorcycle_Controller::CheckSpeed = speed;
        Motorcycle_Controller::CheckRotation = rotation;
        // Needs `this->` because the parameter hides the fixture's method of the same name.
        this->seconds(seconds);
    }
    Yard setup_;
};

TEST_F(Bike, LeftAloneItStands) {
    build();
    const glm::vec3 start = frame().transform().position();
    // Long enough for a slow creep or a slow topple to add up to something the limits below catch.
    seconds(20);
    const glm::vec3 end = frame().transform().position();
    EXPECT_NEAR(end.x, start.x, 0.5f);
    EXPECT_NEAR(pitchDegrees(), 0.0f, 8.0f);
    EXPECT_FALSE(Motorcycle_Controller::crash);
    EXPECT_TRUE(bike().isControllable);
}

TEST_F(Bike, EveryBikeOfTheCatalogueStandsAndRides) {
    for (int v = 0; v < 16; ++v) {
        SCOPED_TRACE("catalogue entry " + std::to_string(v));
        relaunch();
        build({.vehicle = v});
        // Five seconds standing let the suspension settle and show a bike that falls over by
        // itself.
        hold(0, 0, 5.0);
        EXPECT_FALSE(Motorcycle_Controller::crash) << "fell over standing";
        // Taken after the standing time, so any drift while settling does not count towards the 2
        // m it has to ride.
        const float x = frame().transform().position().x;
        hold(1, 0, 3.0);
        EXPECT_GT(frame().transform().position().x, x + 2.0f);
        EXPECT_FALSE(Motorcycle_Controller::crash);
    }
}

TEST_F(Bike, ThrottleDrivesForwardAndTheBrakeStopsThenReverses) {
    build();
    seconds(1);
    hold(1, 0, 3.0);
    const float fast = frame().velocity().x;
    EXPECT_GT(fast, 3.0f);
    EXPECT_GT(frame().transform().position().x, 3.0f);
    EXPECT_TRUE(log_.contains("speed"));
    // One second is only asked to slow the bike. The five that follow must take it through
    // standstill into reverse, hence the negative speed.
    hold(2, 0, 1.0);
    EXPECT_LT(frame().velocity().x, fast) << "the brake did not slow the bike";
    hold(2, 0, 5.0);
    EXPECT_LT(frame().velocity().x, -0.5f) << "held, the brake should drive it backwards";
    EXPECT_FALSE(Motorcycle_Controller::crash);
}

TEST_F(Bike, LeaningBackInTheAirRaisesTheNose) {
    // Starts a fresh fall from 30 m with no ground below, so nothing but the lean can make the
    // three pitches differ. The fall without a lean is the baseline, which cancels any pitching
    // the bike does by itself.
    auto pitchAfterFall = [&](int rotation) {
        relaunch();
        build({.ground = false, .bikeHeight = 30.0f});
        hold(0, rotation, 0.6);
        return pitchDegrees();
    };
    const float still = pitchAfterFall(0);
    const float back = pitchAfterFall(1);
    const float forward = pitchAfterFall(2);
    EXPECT_GT(back, still + 5.0f);
    EXPECT_LT(forward, still - 5.0f);
    // Looks at the last of the three falls, the one leaning forward.
    EXPECT_TRUE(bike().inAir);
}

TEST_F(Bike, ALandingFromAJumpPuffsDustAndThudsButRidingOnDoesNot) {
    struct Case {
        const char* what;
        float height;
        bool lands;
    };
    for (const Case c : {Case{"standing", 0.02f, false}, Case{"dropped from 3 m", 3.0f, true}}) {
        SCOPED_TRACE(c.what);
        relaunch();
        build({.bikeHeight = c.height});
        // Fetched after the relaunch, inside the loop, so the count of plays belongs to this
        // case's engine.
        auto& device = dynamic_cast<platform::NullAudioDevice&>(engine().audio());
        const auto* dust = engine().scenes().active().findIncludingInactive("LandingDust");
        ASSERT_TRUE(dust);
        bool puffed = false;
        for (int i = 0; i < 150; ++i) {
            frames(1);
            // Remembers a puff seen in any frame: the particles may be gone again by the end of
            // the 150 frames.
            puffed = puffed || !dust->getComponent<platform::ParticleSystem>()->particles().empty();
        }
        EXPECT_EQ(puffed, c.lands);
        // Exactly one thud, so small bounces after the drop must not count as further landings.
        EXPECT_EQ(device.plays("landing"), c.lands ? 1 : 0);
    }
}

TEST_F(Bike, WheelieLiftNeedsTilt) {
    // The same ride twice up to a moment of leaning back on the ground at speed, once with the
    // phone tilted: only the tilted ride gets the lift, which turns the nose up further.
    auto frontRiseAfterLeaning = [&](float tilt) {
        relaunch();
        build();
        hold(1, 0, 3.0);
        // The throttle from the hold above is still on here; only the tilt and then the lean are
        // added.
        engine().input().setAcceleration({tilt, -1.0f, 0.0f});
        Motorcycle_Controller::CheckRotation = 1;
        // Measured from the pitch at the moment of leaning, so that the result is the rise alone
        // and not how the bike sat under throttle.
        const float before = pitchDegrees();
        for (int i = 0; i < 10; ++i) engine().frame(0.02);  // ten fixed steps
        return pitchDegrees() - before;
    };
    const float flat = frontRiseAfterLeaning(0.0f);
    const float tilted = frontRiseAfterLeaning(0.9f);
    EXPECT_GT(tilted, flat + 0.1f) << "flat " << flat << " tilted " << tilted;
}

// The wheelie as a player rides one, on every motorbike: at about 8 m/s he holds lean back with
// the bike tilted (Q) to lift the front, eases off as the nose comes up to his mark and leans
// forward if it goes too far, keeping his speed with the throttle. The front comes up within a
// second, stays up, and comes down again when he lets it, without a crash.
TEST_F(Bike, EveryMotorbikeHoldsAWheelieOnTheFlatAndPutsItDownAgain) {
    constexpr float kTilt = platform::backend::DeviceInput::kTilt;  // Q held
    for (int v = 0; v < 8; ++v) {
        SCOPED_TRACE(game::vehicleCatalogue().motorbikes[static_cast<std::size_t>(v)].name);
        relaunch();
        build({.vehicle = v});
        frames(30);
        ASSERT_TRUE(rideUpTo(8.0f));
        float firstUp = -1.0f, run = 0.0f, longest = 0.0f;
        // Five seconds at 60 frames a second, cut short by a crash, which the check after the loop
        // then reports.
        for (int i = 0; i < 300 && !Motorcycle_Controller::crash; ++i) {
            // Where the nose will be in 0.15 s, as a rider reads it coming.
            const float ahead = pitchDegrees() + 0.15f * glm::degrees(frame().angularVelocity().z);
            // With the nose at 18 degrees and turning up at 1 rad/s, `ahead` is 18 + 0.15 * 57.3,
            // about 26.6, so lean back is already released. Between 22 and 40 neither lean is
            // held. Steering by the present pitch instead would react later and swing further.
            keys({.throttle = speedAlong() < 8.0f,
                  .back = ahead<22.0f, .forward = ahead> 40.0f,
                  .tilt = kTilt});
            frames(1);
            // The 5 cm margin keeps small suspension movements from counting as a lifted wheel.
            const bool up = frontClearance() > 0.05f;
            // Seconds from the first lean to the first lift. It stays at -1 when the front never
            // lifts, which the check for 0 or more catches.
            if (up && firstUp < 0.0f) firstUp = static_cast<float>(i) / 60.0f;
            // Any frame with the front down starts the count again, so `longest` is the longest
            // unbroken stretch and not the sum of several hops.
            run = up ? run + 1.0f / 60.0f : 0.0f;
            longest = std::max(longest, run);
        }
        EXPECT_FALSE(Motorcycle_Controller::crash);
        EXPECT_GE(firstUp, 0.0f) << "the front never lifted";
        EXPECT_LT(firstUp, 1.0f);
        EXPECT_GE(longest, 1.5f) << "seconds with the front up";
        EXPECT_GT(pitchDegrees(), 10.0f) << "still up at the end of the hold";
        // He lets it down: a lean forward, then riding on.
        float lowest = 10.0f;
        for (int i = 0; i < 120; ++i) {
            // Leans forward for the first half second, then only throttle for a second and a half.
            // The tilt is left out and so goes back to 0.
            keys({.throttle = true, .forward = i < 30});
            frames(1);
            lowest = std::min(lowest, frontClearance());
        }
        EXPECT_FALSE(Motorcycle_Controller::crash);
        // Stricter than the 0.05 that counted as up, so the tyre must really come back to the
        // ground.
        EXPECT_LT(lowest, 0.02f) << "the front came down";
        EXPECT_NEAR(pitchDegrees(), 0.0f, 10.0f);
    }
}

TEST_F(Bike, AHeldThrottleNeitherLoopsTheBikeNorLiftsItsFront) {
    for (int v = 0; v < 8; ++v) {
        SCOPED_TRACE(game::vehicleCatalogue().motorbikes[static_cast<std::size_t>(v)].name);
        relaunch();
        build({.vehicle = v});
        frames(30);
        keys({.throttle = true});
        // Starts below any pitch the ride should show, so the first frame replaces it.
        float highest = -90.0f;
        for (int i = 0; i < 300; ++i) {
            frames(1);
            highest = std::max(highest, pitchDegrees());
        }
        EXPECT_FALSE(Motorcycle_Controller::crash);
        EXPECT_LT(highest, 20.0f) << "degrees nose up";
        // Shows that the throttle did pull hard: a bike that hardly moved would keep its nose down
        // too and prove nothing.
        EXPECT_GT(speedAlong(), 12.0f);
    }
}

TEST_F(Bike, LeaningShiftsTheRiderAndPitchesTheBikeOnTheGround) {
    build();
    frames(60);
    const float level = pitchDegrees();
    const platform::ConfigurableJoint& hips = *bike().hips;
    // Uses the keys and not hold(), because the riding buttons do not move the hips.
    keys({.back = true});
    frames(60);
    EXPECT_LT(hips.currentPosition().x, -0.1f) << "the hips go back";
    const float back = pitchDegrees();
    keys({.forward = true});
    frames(60);
    EXPECT_GT(hips.currentPosition().x, 0.1f) << "and forward";
    // Compared with the leaned-back pitch, not with level, so it measures the whole swing from one
    // lean to the other.
    EXPECT_LT(pitchDegrees(), back - 2.0f) << "leaning forward presses the front down";
    EXPECT_GT(back, level) << "leaning back lifts it";
    // A second with nothing held, to show that he recovers from the leans without falling.
    keys({});
    frames(60);
    EXPECT_FALSE(Motorcycle_Controller::crash);
}

// Rollers and whoops the size of the levels' (up to half a metre, 3 to 4 m apart), ridden at
// a steady speed, some right after a drop: the suspension takes them.
TEST_F(Bike, RidesRollersAtSpeedWithoutBeingThrownOver) {
    using K = game::TrackSegment::Kind;
    struct Case {
        const char* what;
        std::vector<game::TrackSegment> track;
        float speed;
    };
    // The first flat runs from x -40 to 20, which leaves 20 m of run-up from x 0. The bumps then
    // end at x 32, 36 or 33, and length over count gives their spacing: 12 / 3 = 4 m, 9 / 3 = 3 m.
    const Case cases[] = {
        {"ripples at 8 m/s",
         {{.kind = K::Flat, .length = 60.0f},
          {.kind = K::Bumps, .length = 12.0f, .height = 0.4f, .count = 3},
          {.kind = K::Flat, .length = 40.0f}},
         8.0f},
        {"ripples at 11 m/s",
         {{.kind = K::Flat, .length = 60.0f},
          {.kind = K::Bumps, .length = 12.0f, .height = 0.4f, .count = 3},
          {.kind = K::Flat, .length = 40.0f}},
         11.0f},
        {"whoops at 5 m/s",
         {{.kind = K::Flat, .length = 60.0f},
          {.kind = K::Bumps, .length = 16.0f, .height = 0.5f, .count = 4},
          {.kind = K::Flat, .length = 40.0f}},
         5.0f},
        {"bumps right after a drop",
         {{.kind = K::Flat, .length = 60.0f},
          {.kind = K::Step, .length = 0.0f, .rise = -1.0f},
          {.kind = K::Flat, .length = 4.0f},
          {.kind = K::Bumps, .length = 9.0f, .height = 0.3f, .count = 3},
          {.kind = K::Flat, .length = 40.0f}},
         8.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        relaunch();
        build({.track = c.track});
        frames(30);
        // x 45 lies beyond the last bump of every case. The limit of 900 frames, 15 seconds, ends
        // a ride that gets stuck, and the check after the loop then fails.
        for (int i = 0; i < 900 && frame().transform().position().x < 45.0f; ++i) {
            // Holds the speed within a band: at a target of 8 m/s he opens the throttle below 8,
            // brakes above 9.5 and coasts between. The gap keeps him from switching between
            // throttle and brake every frame.
            keys({.throttle = speedAlong() < c.speed, .brake = speedAlong() > c.speed + 1.5f});
            frames(1);
            // Checked each frame so that the message gives the place of the fall. A failure here
            // ends the whole test, and the cases after it are not ridden.
            ASSERT_FALSE(Motorcycle_Controller::crash)
                << "at x " << frame().transform().position().x;
        }
        EXPECT_GT(frame().transform().position().x, 45.0f);
    }
}

TEST_F(Bike, GroundProbeTellsDirtFromOtherGroundFromNothing) {
    struct Case {
        Yard setup;
        bool onGround;
        bool inAir;
    };
    // `onGround` means dirt and not just any ground: on other ground both flags are false, so
    // `onGround` being false does not say that the bike is in the air.
    const Case cases[] = {
        {{.dirt = true}, true, false},
        {{.dirt = false}, false, false},
        {{.ground = false, .bikeHeight = 30.0f}, false, true},
    };
    for (const Case& c : cases) {
        relaunch();
        build(c.setup);
        // A third of a second, for the wheels to settle on the ground before the probe is read.
        frames(20);
        EXPECT_EQ(bike().onGround, c.onGround);
        EXPECT_EQ(bike().inAir, c.inAir);
    }
    // Dirt sprays only when the throttle is on over dirt.
    relaunch();
    build({.dirt = true});
    hold(1, 0, 0.5);
    EXPECT_TRUE(bike().onGround);
    EXPECT_TRUE(bike().dirt->isPlaying());
    // The bike is still rolling over dirt here, so it is the released throttle that stops the
    // spray.
    hold(0, 0, 0.1);
    EXPECT_FALSE(bike().dirt->isPlaying());
}

TEST_F(Bike, HeadOnTheGroundCrashesAndLetsTheRiderGo) {
    for (bool is2D : {false, true}) {
        SCOPED_TRACE(is2D ? "2D" : "3D");
        relaunch();
        // On its back a little above the ground: he lands on his head.
        build({.bikeHeight = 2.2f, .is2D = is2D, .roll = 180.0f});
        // Waits for `crashed`, not `crash`, for at most three seconds. The ASSERTs after it want
        // both flags, since the checks below describe the state after the whole crash.
        for (int i = 0; i < 180 && !Motorcycle_Controller::crashed; ++i) frames(1);
        ASSERT_TRUE(Motorcycle_Controller::crash);
        ASSERT_TRUE(Motorcycle_Controller::crashed);
        frames(1);  // the joints go at the end of the crash frame
        EXPECT_FALSE(bike().isControllable);
        EXPECT_FALSE(bike().leftHand) << "the hand joints should be gone";
        EXPECT_FALSE(bike().hips);
        // A 2D bike must stay held to its plane after the crash, while a 3D one has no constraint
        // left.
        const bool planar = bike().body->constraints != platform::RigidbodyConstraints::None;
        EXPECT_EQ(planar, is2D);
        // After the crash the camera follows the rider's arm and no longer the bike, through the
        // follower that belongs to the yard's mode.
        GameObject* camera = engine().findWithTag("MainCamera");
        if (is2D) {
            EXPECT_EQ(camera->getComponent<game::CameraFollow2D>()->target.get(),
                      engine().find("LeftLowerArm"));
        } else {
            EXPECT_EQ(camera->getComponent<game::SmoothFollow>()->target.get(),
                      engine().find("LeftLowerArm"));
        }
    }
}

TEST_F(Bike, ACrashThrowsSparksWhereTheRiderHitsButRidingOnDoesNot) {
    struct Case {
        const char* what;
        float height, roll;
        int throttle;
        bool crashes;
    };
    for (const Case c : {Case{"riding on", 0.02f, 0.0f, 1, false},
                         Case{"landing on his head", 2.2f, 180.0f, 0, true}}) {
        SCOPED_TRACE(c.what);
        relaunch();
        build({.bikeHeight = c.height, .roll = c.roll});
        Motorcycle_Controller::CheckSpeed = c.throttle;
        // Adds up the live particles of every frame, so one spark counts many times. Only whether
        // the sum is zero means anything.
        std::size_t sparks = 0;
        // Stays this large if no spark is ever seen, so the distance check below cannot pass
        // without sparks.
        float sparksFromHead = 1e9f;
        for (int i = 0; i < 180; ++i) {
            frames(1);
            // Each sensor has a spray of its own, named after it with "Sparks" added. Both must
            // exist even in the case that never crashes.
            for (const char* sensor : {"HeadSensor", "TorsoSensor"}) {
                auto* spray = engine().scenes().active().findIncludingInactive(std::string(sensor) +
                                                                               "Sparks");
                ASSERT_TRUE(spray) << sensor;
                const auto& live = spray->getComponent<platform::ParticleSystem>()->particles();
                sparks += live.size();
                // Read in the same frame as the particles, because the head moves on after the
                // hit. The smallest distance over all frames is kept, as sparks fly away from
                // where they start.
                const glm::vec3 head = engine().find("HeadSensor")->transform().position();
                for (const auto& p : live)
                    sparksFromHead = std::min(sparksFromHead, glm::length(p.position - head));
            }
        }
        EXPECT_EQ(Motorcycle_Controller::crash, c.crashes);
        EXPECT_EQ(sparks > 0, c.crashes);
        if (c.crashes) {
            EXPECT_LT(sparksFromHead, 0.5f) << "the sparks fly from where he hit";
        }
    }
}

TEST_F(Bike, RReloadsOnlyAfterACrashAndCOnlyWithACheckpointPassed) {
    int builds = 0;
    engine().scenes().registerScene("Counter", [&](platform::Scene&) { ++builds; });
    build();
    // One frame with the key down and one with it up, so that pressing the same key again counts
    // as a new press.
    auto press = [&](const char* key) {
        engine().input().setKey(key, true);
        frames(1);
        engine().input().setKey(key, false);
        frames(1);
    };
    press("r");
    EXPECT_EQ(engine().scenes().activeName(), "Yard");
    // The one load is build's own; the log is not cleared, so the later counts go on from it.
    EXPECT_EQ(log_.count("Scene 'Yard' loaded"), 1) << "R before a crash reloaded";
    // Sets the flag by hand, which saves riding into a real crash. The frame after it lets the
    // controller see the flag before a key is pressed.
    Motorcycle_Controller::crash = true;
    frames(1);
    press("c");  // no checkpoint passed: nothing
    EXPECT_EQ(log_.count("Scene 'Yard' loaded"), 1);
    // Any score other than 0 would do: it shows that the reload starts the score again.
    Motorcycle_Controller::score = 7;
    press("r");
    EXPECT_EQ(log_.count("Scene 'Yard' loaded"), 2);
    EXPECT_EQ(Motorcycle_Controller::score, 0);

    // With a checkpoint passed, C after a crash reloads through the checkpoint.
    GameObject& cp = engine().scenes().active().createObject("CP");
    cp.addComponent<game::Checkpoint>();
    // Stands in for riding through a checkpoint. It is set after the R reload because the object
    // belongs to the scene then active.
    game::Checkpoint::lastPoint = cp;
    frames(1);
    Motorcycle_Controller::crash = true;
    frames(2);
    press("c");
    // One load from build, one from R and one from C.
    EXPECT_EQ(log_.count("Scene 'Yard' loaded"), 3);
}

TEST_F(Bike, TheSameRideTwiceEndsAtTheSamePose) {
    auto ride = [&] {
        relaunch();
        build();
        for (int second = 0; second < 20; ++second) {
            // Leans back in seconds 2, 7, 12 and 17 and forward in 4, 9, 14 and 19, and brakes in
            // 6 and 13, with the throttle on in all the others. The ride so mixes the controls,
            // and a difference early on has time to grow.
            const int rotation = second % 5 == 2 ? 1 : second % 5 == 4 ? 2 : 0;
            hold(second % 7 == 6 ? 2 : 1, rotation, 1.0);
        }
        // Holds copies of the pose, because the second ride relaunches and the first bike is gone
        // by the time the two are compared.
        struct Pose {
            glm::vec3 p;
            glm::quat q;
        };
        return Pose{frame().transform().position(), frame().transform().rotation()};
    };
    const auto first = ride();
    const auto second = ride();
    // Exact equality on purpose: a tolerance would hide the small drift this test looks for, and a
    // replay relies on the same input giving the same ride.
    EXPECT_EQ(first.p, second.p);
    EXPECT_EQ(first.q, second.q);
}

}  // namespace
