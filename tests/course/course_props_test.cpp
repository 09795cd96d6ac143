// What comes alive along a course of the real "Gameplay" scene: the course checkpoint volumes,
// the drop zones, the front tyre's stones, planks and breakable boxes, the balls and bottles,
// the push zone, and the slow motion at a jump's lip.

#include <gmock/gmock.h>

#include "course/checkpoint.hpp"
#include "course/hud_camera_script.hpp"
#include "course/items_drop.hpp"
#include "course/push_zone.hpp"
#include "course/released_props.hpp"
#include "course/slow_motion_zone.hpp"
#include "course/tyre_object_script.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/collision.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/store/progress_store.hpp"
#include "support/test_engine.hpp"

namespace {

using game::HudCameraScript;
using platform::GameObject;

// Each test opens the real scene with ride(), then hands a collider or a collision straight to a
// component's handler instead of steering the bicycle there, and reads the outcome from the
// objects, the store or the time scale. Effects that come at once are checked right after the
// call, delayed ones after frames() or seconds(). References to scene objects belong to the scene
// that was open when they were looked up, so fetch them again after another ride().
class CourseProps : public testing_support::EngineTest {
  protected:
    // Comes before any ride(), which can switch to "Gameplay" by name only once the scenes are
    // registered.
    CourseProps() { registerGameScenes(); }

    /// Opens "Gameplay" on course `level` and presses OK.
    void ride(int level) {
        // The store is filled before the switch, so the scene opens on the wanted course, and
        // CheckPoint 0 clears what an earlier ride may have stored.
        store().setInt("Level", level);
        store().setInt("Vehicle", 1);
        store().setInt("CheckPoint", 0);
        ASSERT_TRUE(engine().scenes().switchNow("Gameplay"));
        frames(1);
        press("OK");
    }
    // Read through the manager's instance on each call rather than kept, so after a second ride()
    // it gives the new scene's bicycle.
    GameObject& bicycle() { return *HudCameraScript::instance->Loader; }
    GameObject& shownObject(const std::string& name) {
        GameObject* o = engine().find(name);
        EXPECT_NE(o, nullptr) << name << " is not shown";
        return *o;
    }
    /// The shown objects whose name starts with `prefix`.
    std::vector<GameObject*> shownNamed(const std::string& prefix) {
        std::vector<GameObject*> found;
        // rfind with position 0 can match only at the start of the name: "DropZone" finds
        // "DropZone2" but not "OldDropZone".
        for (auto& o : engine().scenes().active().objects())
            if (o->name.rfind(prefix, 0) == 0 && o->activeInHierarchy()) found.push_back(o.get());
        return found;
    }
    platform::Collider& colliderOf(GameObject& o) {
        platform::Collider* c = o.getComponentInChildren<platform::Collider>();
        EXPECT_NE(c, nullptr) << o.name << " has no collider";
        return *c;
    }
    // Calls the sensor's handler directly with a collision that has only its gameObject filled in;
    // no physics contact takes place.
    void touch(platform::Component& sensor, GameObject& other) {
        platform::Collision hit;
        hit.gameObject = platform::Ref<GameObject>(other);
        sensor.onCollisionEnter(hit);
    }
    float timeScale() { return engine().time().timeScale(); }
};

TEST_F(CourseProps, ACourseCheckpointVolumeStoresItsNumberOnce) {
    ride(2);
    GameObject& volume = shownObject("CourseCheckpoint2");
    ASSERT_EQ(volume.tag, "checkpoint2");
    auto& checkpoint = *volume.getComponent<game::Checkpoint>();
    checkpoint.onTriggerEnter(colliderOf(bicycle()));
    EXPECT_EQ(store().getInt("CheckPoint"), 2);
    EXPECT_EQ(volume.tag, "Untagged");
    // A value other than the volume's own 2 makes a repeated write visible: a second store would
    // turn the 3 back into 2.
    store().setInt("CheckPoint", 3);
    checkpoint.onTriggerEnter(colliderOf(bicycle()));
    EXPECT_EQ(store().getInt("CheckPoint"), 3) << "a passed volume does nothing more";
}

TEST_F(CourseProps, ASecondDropZoneDropsTheTwoLaterCrates) {
    ride(4);
    auto& drops = *bicycle().getComponent<game::ItemsDrop>();
    GameObject* zone = nullptr;
    // Several zones can share the name prefix, so the tag picks the one that drops the later
    // crates.
    for (GameObject* z : shownNamed("DropZone"))
        if (z->tag == "dropitem2") zone = z;
    ASSERT_NE(zone, nullptr);
    drops.onTriggerEnter(colliderOf(*zone));
    EXPECT_FALSE(drops.itemprops[0]->activeSelf());
    EXPECT_TRUE(drops.itemprops[1]->activeSelf());
    EXPECT_TRUE(drops.itemprops[2]->activeSelf());
    // And a copy of each at its drop pose, in the same step.
    for (const GameObject* pose : {drops.pos2.get(), drops.pos3.get()}) {
        bool copied = false;
        // No frame runs between the trigger and this search, so a copy has had no time to fall and
        // must lie within 0.01 of its pose.
        for (auto& o : engine().scenes().active().objects())
            copied |= o->tag == "cube" && glm::distance(o->transform().position(),
                                                        pose->transform().position()) < 0.01f;
        EXPECT_TRUE(copied) << "a crate at " << pose->name;
    }
}

TEST_F(CourseProps, TheFrontTyreActsOnWhatItTouchedLast) {
    ride(10);
    auto* tyre = bicycle().getComponentInChildren<game::TyreObjectScript>();
    ASSERT_NE(tyre, nullptr);
    GameObject& stone = shownObject("Stone1");
    GameObject& plank = shownObject("Plank1");
    // The stone starts without a body, so finding none later shows that its own touch never gave
    // it one.
    ASSERT_EQ(stone.getComponent<platform::RigidBody>(), nullptr);
    touch(*tyre, stone);
    seconds(0.1);
    touch(*tyre, plank);
    // This is 0.35 s after the stone's touch and 0.25 s after the plank's. The stone's delayed
    // step has run by now, and it looks up the last touched object when it runs, not when it was
    // asked for.
    seconds(0.25);
    EXPECT_NE(plank.getComponent<platform::RigidBody>(), nullptr)
        << "the stone's step acts on the plank, touched since";
    EXPECT_EQ(stone.getComponent<platform::RigidBody>(), nullptr);
    seconds(0.5);
    EXPECT_EQ(plank.getComponents<platform::RigidBody>().size(), 1u) << "asked twice, one body";
    EXPECT_EQ(stone.getComponent<platform::RigidBody>(), nullptr);

    GameObject& box = shownObject("BreakBox1");
    // Narrows the prefix search to the exact prefab name on objects without a parent, so longer
    // names and nested parts are not counted. The name is copied when the lambda is made.
    auto bursts = [&, name = tyre->prefab->name] {
        int n = 0;
        for (GameObject* o : shownNamed(name)) n += o->name == name && !o->transform().parent();
        return n;
    };
    // Counted beforehand so that only the bursts added by the two touches matter.
    const int before = bursts();
    touch(*tyre, box);
    seconds(0.3);
    touch(*tyre, box);
    seconds(1.0);
    EXPECT_FALSE(box.activeSelf());
    EXPECT_EQ(bursts(), before + 2) << "two touches, two bursts";
}

TEST_F(CourseProps, BallsGoLooseForTheRiderAndALooseBallBottlesGetABody) {
    ride(1);
    GameObject& ball = shownObject("Ball1");
    auto* body = ball.getComponent<platform::RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic) << "a ball waits where it stands";
    bicycle().getComponent<game::items>()->onTriggerEnter(colliderOf(ball));
    EXPECT_FALSE(body->isKinematic);

    GameObject& bottle = shownObject("Bottle1");
    EXPECT_EQ(bottle.getComponent<platform::RigidBody>(), nullptr);
    // The second entry must find the body the first one added and not add another.
    for (int twice = 0; twice < 2; ++twice)
        bicycle().getComponent<game::bottlle>()->onTriggerEnter(colliderOf(bottle));
    ASSERT_EQ(bottle.getComponents<platform::RigidBody>().size(), 1u);
    EXPECT_FLOAT_EQ(bottle.getComponent<platform::RigidBody>()->mass, 3.0f);
}

TEST_F(CourseProps, ALooseBallKnocksTheNextOneLooseAStillOneDoesNot) {
    ride(2);  // two balls side by side
    GameObject& first = shownObject("Ball1");
    GameObject& second = shownObject("Ball2");
    auto& knocks = *first.getComponent<game::items>();
    knocks.onTriggerEnter(colliderOf(second));
    EXPECT_TRUE(second.getComponent<platform::RigidBody>()->isKinematic) << "a still ball is inert";
    // Nothing but the first ball's own body changes between the two identical calls, so its
    // kinematic flag alone decides whether the next ball is released.
    first.getComponent<platform::RigidBody>()->isKinematic = false;
    knocks.onTriggerEnter(colliderOf(second));
    EXPECT_FALSE(second.getComponent<platform::RigidBody>()->isKinematic);
}

TEST_F(CourseProps, APushZonePushesItsBoulderEveryStepOnceACrateFellIn) {
    ride(8);
    GameObject& zone = shownObject("PushZone");
    GameObject& boulder = shownObject("Boulder");
    auto& push = *zone.getComponent<game::playertriggercontroller>();
    seconds(3);  // the boulder settles where it waits
    // All three distances below are measured from this one settled position, so the final 0.3
    // cannot be mistaken for the drift under 0.05 allowed before the push.
    const glm::vec3 start = boulder.transform().position();
    frames(30);
    EXPECT_LT(glm::distance(boulder.transform().position(), start), 0.05f) << "nothing pushes yet";
    GameObject& rider = bicycle();
    push.onTriggerEnter(colliderOf(rider));
    frames(10);
    EXPECT_LT(glm::distance(boulder.transform().position(), start), 0.05f) << "only a crate does";
    GameObject* crate = nullptr;
    // Takes the last object tagged "cube", shown or not, as the handler only needs a collider from
    // it.
    for (auto& o : engine().scenes().active().objects())
        if (o->tag == "cube") crate = o.get();
    ASSERT_NE(crate, nullptr);
    // Entry and exit follow each other with no frame between, so all the movement measured next
    // happens after the crate has left.
    push.onTriggerEnter(colliderOf(*crate));
    push.onTriggerExit(colliderOf(*crate));
    frames(30);
    EXPECT_GT(glm::distance(boulder.transform().position(), start), 0.3f)
        << "pushed on after the crate left the zone";
}

TEST_F(CourseProps, SlowMotionAtAJumpStartsLateAndEndsUnlessPaused) {
    // Both rounds open the course afresh, so the second one meets a zone that has not been used.
    for (bool pauseDuringIt : {false, true}) {
        SCOPED_TRACE(pauseDuringIt);
        ride(3);
        GameObject& lip = shownObject("SlowMotion1");
        auto& zone = *lip.getComponent<game::SlowMotionZone>();
        zone.onTriggerEnter(colliderOf(bicycle()));
        zone.onTriggerEnter(colliderOf(bicycle()));  // once only
        seconds(0.25);
        EXPECT_EQ(timeScale(), 1.0f);
        // Brings the time since entry from 0.25 s, still at full speed, to 0.35 s, when the slow
        // motion must have begun.
        seconds(0.1);
        EXPECT_FLOAT_EQ(timeScale(), 0.2f);
        if (pauseDuringIt) press("PauseButton");
        seconds(4.0);
        // The end of the slow motion falls within the wait; while paused it must leave the scale
        // at 0, or the game would run on behind the pause.
        EXPECT_FLOAT_EQ(timeScale(), pauseDuringIt ? 0.0f : 1.0f);
        if (pauseDuringIt) press("Resume");
        // Holds in both rounds: resuming gives full speed, not the 0.2 in force when the pause
        // began.
        EXPECT_EQ(timeScale(), 1.0f);
    }
}

}  // namespace
