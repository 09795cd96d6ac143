// The course scene "Gameplay" as built for the game, driven through its own components: the run
// manager's level choice, timer, endings and bicycle placement; the vehicle's zone sensor and
// stunt points; the helicopter interlude; the drops and the tyre's boxes. Volumes are entered by
// handing the sensor the volume's collider, as the physics step does.

#include <cmath>
#include <set>

#include <gmock/gmock.h>

#include "course/checkpoint.hpp"
#include "course/get_points.hpp"
#include "course/helecopter_logic.hpp"
#include "course/hud_camera_script.hpp"
#include "course/items_drop.hpp"
#include "course/player_triger.hpp"
#include "course/tyre_object_script.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/collision.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/store/progress_store.hpp"
#include "platform/ui/widgets.hpp"
#include "riding/course_crash_sensor.hpp"
#include "scenes/course_data.hpp"
#include "support/test_engine.hpp"

namespace {

using game::HudCameraScript;
using platform::GameObject;

// The constructor registers the game's scenes, so a test can open "Gameplay" by name. Apart from
// timeScale(), activeWithTag() and leadsTo(), the helpers read through HudCameraScript::instance
// or act on what they are given, so call open() before them. A scene loaded again has a new
// manager: a reference from an earlier open() must not be used after a reload, and bicycle() and
// record() look the instance up at each call for that reason.
class CourseRun : public testing_support::EngineTest {
  protected:
    CourseRun() { registerGameScenes(); }

    /// Opens "Gameplay" on course `level` from `checkPoint`, past its first frame.
    HudCameraScript& open(int level, int checkPoint = 0) {
        // Course, vehicle and checkpoint reach the run through the store, so they are written
        // before the switch; set afterwards, they would not affect the scene being opened. The
        // vehicle is fixed at 1 here, and a test that needs another has to write the keys and
        // switch by itself.
        store().setInt("Level", level);
        store().setInt("Vehicle", 1);
        store().setInt("CheckPoint", checkPoint);
        EXPECT_TRUE(engine().scenes().switchNow("Gameplay"));
        frames(1);
        return *HudCameraScript::instance;
    }
    GameObject& bicycle() { return *HudCameraScript::instance->Loader; }
    // Courses count from 1 and the list from 0, so course 3 is levels[2]. Nothing checks the
    // range: pass 1 or more.
    const game::LevelInfo& record(int level) {
        return HudCameraScript::instance->levels[level - 1];
    }
    // Looks for the collider on the zone object itself, not on its children. The ASSERT leaves
    // only this helper when there is none, so the test goes on after the failure. No physics step
    // is involved, which lets a test enter a volume that is hidden or far from the bicycle.
    void enter(platform::Component& sensor, GameObject& zone) {
        platform::Collider* c = zone.getComponent<platform::Collider>();
        ASSERT_NE(c, nullptr) << zone.name << " has no collider";
        sensor.onTriggerEnter(*c);
    }
    // Fills in just the two fields named here, the object touched and its collider; the rest of
    // the Collision keeps its defaults. A sensor that starts to read more of the contact needs
    // more set here.
    void touch(platform::Component& sensor, GameObject& other) {
        platform::Collision hit;
        hit.gameObject = platform::Ref<GameObject>(other);
        hit.collider = platform::Ref<platform::Collider>(other.getComponent<platform::Collider>());
        sensor.onCollisionEnter(hit);
    }
    // Returns a reference, so it cannot use an ASSERT, which needs a void function. The name must
    // belong to an object that is shown at the time of the call.
    GameObject& shownObject(const char* name) {
        GameObject* o = engine().find(name);
        EXPECT_NE(o, nullptr) << name << " is not shown";
        return *o;
    }
    float timeScale() { return engine().time().timeScale(); }
    // Gives the first object with the tag that is active together with its parents. That second
    // condition matters because the groups of the courses not chosen are in the scene too,
    // switched off, and can hold zones with the same tag. Null when there is none.
    GameObject* activeWithTag(const std::string& tag) {
        for (auto& o : engine().scenes().active().objects())
            if (o->tag == tag && o->activeInHierarchy()) return o.get();
        return nullptr;
    }
    /// The rider touches the ground: the fall's crash panel sequence starts.
    void fall() {
        GameObject* ground = engine().findWithTag("ground");
        ASSERT_NE(ground, nullptr);
        auto* sensor = bicycle().getComponentInChildren<game::CourseCrashSensor>();
        ASSERT_NE(sensor, nullptr);
        sensor->onTriggerEnter(*ground->getComponentInChildren<platform::Collider>());
    }
    /// Whether the open scene becomes `scene` (loaded anew) within 10 s of frames.
    bool leadsTo(const std::string& scene) {
        // The log is emptied first because the scene's name alone cannot tell a fresh load from
        // staying put: with "Gameplay" open, leadsTo("Gameplay") has to see a new "loaded" line.
        // Earlier lines are lost, so count them before this call. After the line appears two more
        // frames run, and the scene must still be the open one then.
        log_.clear();
        const std::string loaded = "Scene '" + scene + "' loaded";
        for (int i = 0; i < 600 && !log_.contains(loaded); ++i) frames(1);
        frames(2);
        return engine().scenes().activeName() == scene && log_.contains(loaded);
    }
};

TEST_F(CourseRun, ShowsTheChosenGroupWithItsTimeAndTargetFrozenUntilOk) {
    HudCameraScript& manager = open(3);
    const game::LevelInfo& chosen = record(3);
    for (int n = 1; n <= 15; ++n) {
        // The end volume hangs directly under its course's group, so its parent is the object
        // whose visibility tells which course is shown.
        const GameObject& group = record(n).EndPoint->transform().parent()->gameObject();
        EXPECT_EQ(group.activeInHierarchy(), n == 3) << "course " << n;
    }
    EXPECT_EQ(manager.scoress, chosen.levelscore);
    EXPECT_EQ(manager.totalpoints->text, std::to_string(chosen.levelscore));
    seconds(2);
    // An exact comparison is right here: at time scale 0 the two seconds of frames take nothing
    // off the clock. Once OK is pressed the time left depends on whole frames, hence the tolerance
    // of 0.05 below.
    EXPECT_EQ(manager.mytime, chosen.levelTime) << "the clock stands behind the objective";
    EXPECT_EQ(timeScale(), 0.0f);
    press("OK");
    EXPECT_EQ(timeScale(), 1.0f);
    seconds(1);
    EXPECT_NEAR(manager.mytime, chosen.levelTime - 1.0f, 0.05f);
    EXPECT_EQ(engine().store().getInt("CourseRun"), 1);
}

TEST_F(CourseRun, TimerTexts) {
    // From 60 s up the text is minutes and two-digit seconds, below that the seconds with "Sec".
    // Fractions are cut, not rounded: 59.99 stays "59Sec" and does not become "1:00", and 125.7 is
    // 125 whole seconds, 2 times 60 plus 5, so "2:05".
    const std::pair<float, const char*> cases[] = {{60.0f, "1:00"},  {59.99f, "59Sec"},
                                                   {0.4f, "0Sec"},   {65.0f, "1:05"},
                                                   {45.0f, "45Sec"}, {125.7f, "2:05"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(HudCameraScript::timerText(seconds), text);
}

TEST_F(CourseRun, RunningOutOfTimeStoresTimeUpAndOpensTheResults) {
    HudCameraScript& manager = open(1);
    press("OK");
    // Less than one frame's worth of time, so the very next frame takes the clock past zero; the
    // others leave room for the results scene to open.
    manager.mytime = 0.005f;
    frames(3);
    EXPECT_EQ(store().getString("GameOver"), "TimeUp");
    EXPECT_EQ(engine().scenes().activeName(), "Game Over");
    EXPECT_NE(engine().find("TimeUpPanel"), nullptr);
}

TEST_F(CourseRun, CompletingStoresTheTimeLeftTwoSecondsLaterAndPaysOnce) {
    HudCameraScript& manager = open(2);
    press("OK");
    // The clock runs on during the two seconds before the results: 47.6 becomes about 45.6, stored
    // as 45. The fraction keeps the result well away from a whole number, so a frame more or less
    // does not change it.
    manager.mytime = 47.6f;
    manager.LevelComplete();
    manager.LevelComplete();  // a second volume on the way: the first to end loads the results
    for (int i = 0; i < 300 && engine().scenes().activeName() != "Game Over"; ++i) frames(1);
    ASSERT_EQ(engine().scenes().activeName(), "Game Over");
    frames(3);
    EXPECT_EQ(store().getInt("Time"), 45);
    EXPECT_EQ(store().getInt("Earning"), 300);
    // The total equals a single payment of 300; if both LevelComplete calls had paid, it would be
    // 600.
    EXPECT_EQ(store().getInt("TotalEarning"), 300);
    EXPECT_EQ(store().getInt("RunPaid"), 1);
}

TEST_F(CourseRun, TheBicycleStandsAtTheStoredCheckpointAndNowhereForAFourth) {
    for (int checkPoint : {0, 2, 3}) {
        SCOPED_TRACE(checkPoint);
        HudCameraScript& manager = open(4, checkPoint);
        // The stored checkpoint is used directly as the index into Spawnpoints, with 0 as the
        // start of the course.
        const glm::vec3 spawn = manager.Spawnpoints[checkPoint]->transform().position();
        EXPECT_LT(glm::distance(bicycle().transform().position(), spawn), 0.01f);
        EXPECT_TRUE(bicycle().activeSelf());
    }
    // With no pose for checkpoint 4, the bicycle stays switched off at parkingPoint. A test that
    // rides must therefore open its course with a checkpoint that has a spawn pose.
    HudCameraScript& manager = open(12, 4);
    EXPECT_FALSE(bicycle().activeSelf()) << "the fourth checkpoint has no spawn pose";
    EXPECT_LT(glm::distance(bicycle().transform().position(),
                            manager.parkingPoint->transform().position()),
              0.01f);
}

TEST_F(CourseRun, TheVehicleNumberPicksItsBicycleAndOnlyThatOneIsShown) {
    for (int vehicle : {1, 3, 8}) {
        SCOPED_TRACE(vehicle);
        // The keys are written here instead of through open(), which would set the vehicle back to
        // 1.
        store().setInt("Vehicle", vehicle);
        store().setInt("Level", 2);
        store().setInt("CheckPoint", 0);
        ASSERT_TRUE(engine().scenes().switchNow("Gameplay"));
        frames(1);
        HudCameraScript& manager = *HudCameraScript::instance;
        ASSERT_EQ(manager.BicycleList.size(), 8u);
        // Vehicle numbers count from 1: vehicle 8 is BicycleList[7], the last of the eight.
        EXPECT_EQ(manager.Loader.get(), manager.BicycleList[vehicle - 1].get());
        for (std::size_t k = 0; k < manager.BicycleList.size(); ++k)
            EXPECT_EQ(manager.BicycleList[k]->activeSelf(), static_cast<int>(k) == vehicle - 1);
        // The riding frame of the chosen one is the object tagged "gadi".
        GameObject* frame = engine().findWithTag("gadi");
        ASSERT_NE(frame, nullptr);
        // Climbs from the tagged frame through its parents until it meets the chosen bicycle.
        // Running out of parents leaves null, which means the frame found belongs to some other
        // bicycle.
        const platform::Transform* up = &frame->transform();
        while (up && up != &manager.Loader->transform()) up = up->parent();
        EXPECT_NE(up, nullptr) << "the frame belongs to the chosen bicycle";
    }
}

TEST_F(CourseRun, SkippingAsksFirstThenTheResultsOfferTheNextCourse) {
    open(4);
    press("OK");
    press("SkipButton");
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_NE(engine().find("SkipDialog"), nullptr);
    press("SkipNoButton");
    EXPECT_EQ(timeScale(), 1.0f) << "no skip: the ride goes on";
    EXPECT_EQ(engine().find("SkipDialog"), nullptr);

    press("SkipButton");
    press("SkipYesButton");
    // Ten frames are enough because a skip opens the results without the two-second wait that a
    // completed course has.
    for (int i = 0; i < 10 && engine().scenes().activeName() != "Game Over"; ++i) frames(1);
    ASSERT_EQ(engine().scenes().activeName(), "Game Over");
    frames(2);
    EXPECT_EQ(store().getString("GameOver"), "LevelSkipped");
    EXPECT_EQ(store().getInt("TotalEarning"), 0) << "a skipped course pays nothing";
    ASSERT_NE(engine().find("LevelSkippedDialog"), nullptr);
    EXPECT_EQ(engine().find("SkippedLevelText")->getComponent<platform::Text>()->text,
              "You Have Skip Level No 4");
    press("NextButtonSkip");
    for (int i = 0; i < 300 && engine().scenes().activeName() != "Gameplay"; ++i) frames(1);
    EXPECT_EQ(engine().scenes().activeName(), "Gameplay");
    EXPECT_EQ(store().getInt("Level"), 5);
}

TEST_F(CourseRun, ThePauseMenuRestartsFromTheCheckpointOrFromTheStart) {
    // Both buttons load the course again and differ in the checkpoint they leave in the store:
    // "Restart" keeps the 2 the run was opened with, "RestartCourse" puts it back to 0.
    const std::pair<const char*, int> cases[] = {{"Restart", 2}, {"RestartCourse", 0}};
    for (const auto& [button, checkPoint] : cases) {
        SCOPED_TRACE(button);
        open(3, 2);
        press("OK");
        press("PauseButton");
        EXPECT_EQ(timeScale(), 0.0f);
        // Kept for comparison only, never followed: the manager it points to goes with the old
        // scene. A different address afterwards shows that the scene was really loaded again.
        const HudCameraScript* before = HudCameraScript::instance.get();
        log_.clear();
        press(button);
        for (int i = 0; i < 300 && !log_.contains("Scene 'Gameplay' loaded"); ++i) frames(1);
        frames(2);
        EXPECT_NE(HudCameraScript::instance.get(), before) << "the course was loaded again";
        EXPECT_EQ(engine().scenes().activeName(), "Gameplay");
        EXPECT_EQ(store().getInt("CheckPoint"), checkPoint);
        const glm::vec3 spawn =
            HudCameraScript::instance->Spawnpoints[checkPoint]->transform().position();
        EXPECT_LT(glm::distance(bicycle().transform().position(), spawn), 0.05f);
    }
}

TEST_F(CourseRun, AFallShowsTheCrashPanelFrozenAndItsCheckpointButtonStillWorks) {
    open(6, 1);
    press("OK");
    seconds(0.5);
    fall();
    // The panel is due 3 s after the fall and the freeze 1.5 s later, at 4.5 s. The first look, at
    // 2.9 s, is just before the panel; the second, at 2.9 + 2.0 = 4.9 s, is after the freeze.
    seconds(2.9);
    EXPECT_EQ(engine().find("CourseCrashPanel"), nullptr) << "the fall is watched first";
    seconds(2.0);
    ASSERT_NE(engine().find("CourseCrashPanel"), nullptr);
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(store().getString("GameOver"), "") << "a fall stores no result; its buttons decide";
    const HudCameraScript* before = HudCameraScript::instance.get();
    press("CrashRespawnButton");
    for (int i = 0; i < 60 && HudCameraScript::instance.get() == before; ++i) frames(1);
    frames(2);
    ASSERT_NE(HudCameraScript::instance.get(), before) << "the course was loaded again";
    EXPECT_EQ(store().getInt("CheckPoint"), 1);
    const glm::vec3 spawn = HudCameraScript::instance->Spawnpoints[1]->transform().position();
    EXPECT_LT(glm::distance(bicycle().transform().position(), spawn), 0.05f);
}

TEST_F(CourseRun, ZonesAddTimeRevealTheNextAndLastTheEndVolume) {
    HudCameraScript& manager = open(6);
    press("OK");
    auto& sensor = *bicycle().getComponent<game::PlayerTriger>();
    const game::LevelInfo& level = record(6);
    ASSERT_GE(level.checkPoints.size(), 2u);
    EXPECT_FALSE(level.EndPoint->activeSelf());
    for (std::size_t k = 0; k < level.checkPoints.size(); ++k) {
        SCOPED_TRACE(k);
        GameObject& zone = *level.checkPoints[k];
        ASSERT_TRUE(zone.activeInHierarchy()) << "each zone is shown once the one before is passed";
        // No frame runs between this reading and the one after entering, so the difference is the
        // zone's bonus alone, with no riding time taken off.
        const float before = manager.mytime;
        enter(sensor, zone);
        EXPECT_FLOAT_EQ(manager.mytime - before, 25.0f);
        EXPECT_FALSE(zone.activeSelf());
    }
    EXPECT_TRUE(level.EndPoint->activeSelf());
    EXPECT_EQ(sensor.zonesPassed(), static_cast<int>(level.checkPoints.size()));
}

TEST_F(CourseRun, TheEndZoneWantsThePointsTarget) {
    // Tries both sides of the limit: a score equal to the target completes the course, and a
    // single point less ends in the crash panel.
    for (int shortBy : {0, 1}) {
        SCOPED_TRACE(shortBy);
        HudCameraScript& manager = open(1);
        press("OK");
        log_.clear();
        game::GetPoints::instance->score = manager.scoress - shortBy;
        enter(*bicycle().getComponent<game::PlayerTriger>(), *record(1).EndPoint);
        frames(1);
        if (shortBy == 0) {
            EXPECT_TRUE(bicycle().getComponent<game::PlayerTriger>()->completed());
            EXPECT_EQ(log_.count("nai score hoi"), 0);
        } else {
            EXPECT_EQ(log_.count("nai score hoi"), 1);
            EXPECT_EQ(store().getString("GameOver"), "Crash");
            EXPECT_EQ(timeScale(), 0.0f);
            EXPECT_NE(engine().find("CrashPanel"), nullptr);
        }
    }
}

TEST_F(CourseRun, APitZoneFreezesTheCourseOnItsCrashPanelWithoutLeavingIt) {
    // Both spellings of the pits the courses use, each on a course that has them.
    const std::pair<int, const char*> pits[] = {{5, "GameOver"}, {6, "gameover"}};
    for (const auto& [course, tag] : pits) {
        SCOPED_TRACE(tag);
        open(course);
        press("OK");
        GameObject* pit = activeWithTag(tag);
        ASSERT_NE(pit, nullptr) << "course " << course << " has a \"" << tag << "\" pit";
        // Emptied so that the "Crash" checked below must come from this pit; on the second round
        // the store would otherwise still hold the one from the first.
        store().setString("GameOver", "");
        enter(*bicycle().getComponent<game::PlayerTriger>(), *pit);
        // Half a second in which the scene could change if the pit led to the results; the course
        // has to be still open afterwards.
        frames(30);
        EXPECT_EQ(store().getString("GameOver"), "Crash");
        EXPECT_EQ(store().getInt("Earning"), 0);
        EXPECT_EQ(engine().scenes().activeName(), "Gameplay");
        EXPECT_EQ(timeScale(), 0.0f);
        EXPECT_NE(engine().find("CrashPanel"), nullptr);
        press("MenuButton");  // frozen, the panel's buttons still go
        EXPECT_TRUE(leadsTo("Mainmenu"));
    }
}

// A fall starts the crash panel's own sequence (3 s, the panel, 1.5 s, the game frozen). A way
// out pressed meanwhile (from the pause menu, on the fall's panel, or on the results' crash panel
// after a pit or a short end volume) raises the time scale for its own 2 s wait: whichever ends
// first, the button pressed leads where it says.
TEST_F(CourseRun, AWayOutPressedDuringAFallLeadsWhereItSays) {
    enum class Via { PauseMenu, FallPanel, Pit, ShortEndVolume };
    struct Race {
        const char* what;
        double afterFall;  // seconds from the fall to the press (or to the zone)
        Via via;
        const char* button;
        const char* leadsTo;
    };
    // The times are set around the panel at 3 s and the freeze at 4.5 s. Each press comes before
    // the freeze, and its own 2 s wait would end after it: pressed at 2.6 the wait ends at 4.6,
    // pressed at 4.0 it ends at 6.0. The freeze thus falls inside every wait. Keep afterFall
    // between 2.5 and 4.5 for new rows that should test the same overlap.
    const Race races[] = {
        {"last checkpoint from the pause, before the panel", 2.6, Via::PauseMenu, "Restart",
         "Gameplay"},
        {"menu from the pause, before the panel", 2.9, Via::PauseMenu, "Menu", "Mainmenu"},
        {"menu from the pause, panel up, not frozen yet", 3.6, Via::PauseMenu, "Menu", "Mainmenu"},
        {"the fall panel's menu before it freezes", 3.2, Via::FallPanel, "CrashMenuButton",
         "Mainmenu"},
        {"the fall panel's restart before it freezes", 4.0, Via::FallPanel, "CrashRestartButton",
         "Gameplay"},
        {"a pit before the fall panel, then restart", 2.6, Via::Pit, "RestartButton", "Gameplay"},
        {"a pit before the fall panel, then menu", 2.7, Via::Pit, "MenuButton", "Mainmenu"},
        {"a pit with the fall panel up, then restart", 3.5, Via::Pit, "RestartButton", "Gameplay"},
        {"too few points at the end, then menu", 2.8, Via::ShortEndVolume, "MenuButton",
         "Mainmenu"},
    };
    for (const Race& race : races) {
        SCOPED_TRACE(race.what);
        open(6, 1);
        press("OK");
        seconds(0.5);
        fall();
        seconds(race.afterFall);
        auto& sensor = *bicycle().getComponent<game::PlayerTriger>();
        switch (race.via) {
            case Via::PauseMenu:
                press("PauseButton");
                break;
            case Via::FallPanel:
                // The button is on the panel already showing, so nothing has to be opened; this
                // just confirms that the row's time lies after the panel's arrival.
                ASSERT_NE(engine().find("CourseCrashPanel"), nullptr);
                break;
            case Via::Pit:
                enter(sensor, *activeWithTag("gameover"));
                break;
            case Via::ShortEndVolume:
                // Score zero makes sure the target is missed, so the end volume leads to the crash
                // panel and not to a completed course.
                game::GetPoints::instance->score = 0;
                enter(sensor, *record(6).EndPoint);
                break;
        }
        frames(1);
        const HudCameraScript* before = HudCameraScript::instance.get();
        press(race.button);
        // A race that fails is reported with its scene and time scale, and the loop goes on, so
        // one run shows every combination that breaks.
        if (!leadsTo(race.leadsTo)) {
            ADD_FAILURE() << "still in " << engine().scenes().activeName() << ", time scale "
                          << timeScale();
            continue;
        }
        if (std::string(race.leadsTo) == "Gameplay") {
            // Needed besides the scene's name, which is "Gameplay" before and after the button.
            EXPECT_NE(HudCameraScript::instance.get(), before) << "the course was loaded again";
            EXPECT_TRUE(bicycle().activeSelf());
        }
    }
}

// Once a way out is pressed, nothing the run meets during its wait takes the player elsewhere:
// not a pit on the way, not the clock running out.
TEST_F(CourseRun, AWayOutPressedIsNotOverruledByAPitOrTheClock) {
    for (bool clock : {false, true}) {
        SCOPED_TRACE(clock ? "the clock runs out" : "a pit on the way");
        HudCameraScript& manager = open(6);
        press("OK");
        seconds(0.5);
        // One second is shorter than the menu's two-second wait, so the clock reaches zero while
        // the way out is still pending. In the other case the pit is entered half a second into
        // that wait.
        if (clock) manager.mytime = 1.0f;
        store().setString("GameOver", "");
        press("PauseButton");
        press("Menu");
        seconds(0.5);
        if (!clock)
            enter(*bicycle().getComponent<game::PlayerTriger>(), *activeWithTag("gameover"));
        EXPECT_TRUE(leadsTo("Mainmenu")) << "in " << engine().scenes().activeName();
        EXPECT_EQ(store().getString("GameOver"), "") << "a run left by its menu stores no result";
    }
}

TEST_F(CourseRun, PickupsBallsAndBottlesScoreOnceAndPropsSmashIntoTheirReplacement) {
    open(1);
    press("OK");
    auto& points = *bicycle().getComponent<game::GetPoints>();
    for (const char* name : {"Point1", "Point2", "Point3"}) enter(points, shownObject(name));
    GameObject& ball = shownObject("Ball1");
    touch(points, ball);
    touch(points, ball);  // scored already
    touch(points, shownObject("Bottle1"));
    // Three pickups at 20, the ball at 10 and the bottle at 20 make 90. The second touch of the
    // ball adds nothing, because scoring changed its tag to "Untagged".
    EXPECT_EQ(points.score, 20 * 3 + 10 + 20);
    EXPECT_EQ(ball.tag, "Untagged");
    EXPECT_FALSE(engine().find("Point1")) << "a pickup goes once taken";

    GameObject& prop = shownObject("Prop1");
    // The number doubles as the index into itemprops, so a negative one, for a tag that names no
    // prop, must be ruled out before the list is read.
    const int k = game::GetPoints::propNumber(prop.tag);
    ASSERT_GE(k, 0);
    // Position and replacement name are copied before the prop is entered, since the prop is gone
    // afterwards.
    const glm::vec3 at = prop.transform().position();
    const std::string replacement = points.itemprops[k]->name;
    enter(points, prop);
    frames(1);
    EXPECT_EQ(points.score, 90) << "smashing gives no points";
    EXPECT_FALSE(engine().find("Prop1"));
    // The search goes by the start of the name, so a copy whose name carries a suffix is found
    // too. It must also be active and within 1 cm of the old place, which keeps a template
    // elsewhere in the scene from counting.
    bool placed = false;
    for (auto& o : engine().scenes().active().objects())
        if (o->name.rfind(replacement, 0) == 0 && o->activeInHierarchy() &&
            glm::distance(o->transform().position(), at) < 0.01f)
            placed = true;
    EXPECT_TRUE(placed) << "a copy of " << replacement << " stands where the prop stood";
    EXPECT_EQ(game::GetPoints::propNumber("booth1"), 11);
}

// From the start or from a course checkpoint far down the course: the bicycle stands in the
// helicopter's volume wherever the run starts, or the view would never come back.
class HelicopterRun : public CourseRun, public ::testing::WithParamInterface<int> {};

TEST_P(HelicopterRun, TheInterludeGivesTheViewBackAfterTwentyFourSeconds) {
    open(7, GetParam());
    // Searches by component, and among active objects only, so a helicopter in the group of a
    // course not chosen is passed over.
    auto* logic = [&]() -> game::HelecopterLogic* {
        for (auto& o : engine().scenes().active().objects())
            if (auto* l = o->getComponent<game::HelecopterLogic>(); l && o->activeInHierarchy())
                return l;
        return nullptr;
    }();
    ASSERT_NE(logic, nullptr) << "course 7 carries the helicopter";
    frames(1);
    EXPECT_FALSE(logic->maincam->activeSelf()) << "the helicopter has the view from the start";
    // The bicycle stands in the helicopter's volume: riding begins, and so does the interlude.
    press("OK");
    frames(2);  // the first physics step after the OK, 0.02 s of game time on
    ASSERT_GE(log_.count("Entered"), 1);
    // The waits add up from the entry into the volume: 7.9 s is just short of the first caption at
    // 8 s, 8.1 s just past it, 23.9 s just short of the end at 24 s and 24.1 s past it. Changing
    // one wait moves every check after it.
    seconds(7.9);
    EXPECT_FALSE(logic->text1->activeSelf());
    EXPECT_FALSE(logic->maincam->activeSelf());
    seconds(0.2);
    EXPECT_TRUE(logic->text1->activeSelf()) << "the first caption at 8 s";
    for (const char* control : {"Throttle", "Brake", "SkipButton", "PauseButton"})
        EXPECT_EQ(engine().find(control), nullptr) << control << " over the captions";
    seconds(15.8);
    EXPECT_FALSE(logic->maincam->activeSelf());
    EXPECT_TRUE(logic->text4->activeSelf()) << "the last caption until the end";
    seconds(0.2);
    EXPECT_TRUE(logic->maincam->activeSelf()) << "the riding view back at 24 s";
    EXPECT_NE(engine().find("Throttle"), nullptr) << "the riding controls back with it";
    EXPECT_FALSE(logic->text4->activeSelf());

    // Riding back over the pad later in the run (here the pad comes back over the bicycle):
    // the interlude played once, and the riding view stays.
    const int entries = log_.count("Entered");
    platform::Transform& pad = logic->transform();
    const glm::vec3 at = pad.position();
    // Lifting the pad 40 m takes its volume off the bicycle, and a second of physics lets that
    // register. Putting it back then counts as a new arrival, which is what the interlude has to
    // ignore.
    pad.setPosition(at + glm::vec3(0.0f, 40.0f, 0.0f));
    seconds(1.0);
    pad.setPosition(at);
    seconds(4.0);
    EXPECT_EQ(log_.count("Entered"), entries);
    EXPECT_TRUE(logic->maincam->activeSelf());
    EXPECT_FALSE(logic->fadeinimage->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(FromTheStartAndACheckpoint, HelicopterRun, ::testing::Values(0, 2));

// Each drop zone drops the bicycle's crates a little past itself, where the rider sees them
// fall: every zone of every course that has one.
TEST_F(CourseRun, EachDropZoneDropsItsCratesJustPastItself) {
    for (int n = 1; n <= 15; ++n) {
        // The course data is read on its own, next to the built scene, to give the expected zones,
        // their tags and their x positions. Courses without drop zones are left out before the
        // scene is opened.
        const game::CourseData data = game::loadCourseData(n);
        if (data.dropZones.empty()) continue;
        SCOPED_TRACE("course " + std::to_string(n));
        open(n);
        press("OK");
        auto& drops = *bicycle().getComponent<game::ItemsDrop>();
        for (const game::CourseTagged& zoneData : data.dropZones) {
            SCOPED_TRACE(zoneData.tag);
            GameObject* zone = activeWithTag(zoneData.tag);
            ASSERT_NE(zone, nullptr);
            // Remembers the objects present before the drop; the crates are then the "cube"
            // objects not in this set. This keeps crates from an earlier zone of the same course
            // out of the count. No frame runs in between, so the addresses stay comparable.
            std::set<const GameObject*> before;
            for (auto& o : engine().scenes().active().objects()) before.insert(o.get());
            enter(drops, *zone);
            int dropped = 0;
            for (auto& o : engine().scenes().active().objects()) {
                if (before.count(o.get()) || o->tag != "cube") continue;
                ++dropped;
                const float x = o->transform().position().x;
                EXPECT_GT(x, zoneData.x) << o->name;
                EXPECT_LT(x, zoneData.x + 10.0f) << o->name;
            }
            // A "dropitem1" zone drops one crate, a zone with another tag two.
            EXPECT_EQ(dropped, zoneData.tag == "dropitem1" ? 1 : 2);
        }
    }
}

// No shipped course leads a player into a run without a bicycle: every course checkpoint volume
// stores a checkpoint that a reload rides from (course 12's is reloaded after them all).
TEST_F(CourseRun, EveryCheckpointVolumeStoresOneAReloadRidesFrom) {
    for (int n = 1; n <= 15; ++n) {
        SCOPED_TRACE("course " + std::to_string(n));
        open(n);
        press("OK");
        int volumes = 0;
        for (auto& o : engine().scenes().active().objects()) {
            auto* checkpoint = o->getComponent<game::Checkpoint>();
            if (!checkpoint || !o->activeInHierarchy()) continue;
            ++volumes;
            // The roles are the other way round from enter(): the volume is the sensor here and
            // the bicycle's collider is what comes in.
            checkpoint->onTriggerEnter(*bicycle().getComponentInChildren<platform::Collider>());
            const int stored = store().getInt("CheckPoint");
            // 0 stands for the start of the course, so a volume has to store at least 1, and the
            // number must also be a valid index into Spawnpoints.
            EXPECT_GE(stored, 1) << o->name;
            EXPECT_LT(stored, static_cast<int>(HudCameraScript::instance->Spawnpoints.size()))
                << o->name << " stores a checkpoint with no spawn pose";
        }
        EXPECT_EQ(volumes, 3);
        // Each volume overwrites the stored checkpoint, so the reload starts from whichever came
        // last in the scene's object order. Only course 12 goes through it; for the others the
        // range check above has to do.
        if (n != 12) continue;
        const HudCameraScript* before = HudCameraScript::instance.get();
        press("PauseButton");
        press("Restart");
        ASSERT_TRUE(leadsTo("Gameplay"));
        EXPECT_NE(HudCameraScript::instance.get(), before);
        EXPECT_TRUE(bicycle().activeSelf())
            << "reloaded at checkpoint " << store().getInt("CheckPoint");
    }
}

}  // namespace
