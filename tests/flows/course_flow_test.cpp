// The course mode as a new player meets it, headless with the real scenes: the main menu's
// COURSES button, the course selection, a course ridden by the course autopilot, the course's
// own results screen, NEXT into the following course; and a course that ends inside
// "Gameplay" with the game frozen, whose results buttons still work.

#include "course/hud_camera_script.hpp"
#include "platform/core/time.hpp"
#include "platform/store/progress_store.hpp"
#include "riding/autopilot.hpp"
#include "support/test_engine.hpp"

namespace {

class CourseFlow : public testing_support::EngineTest {
  protected:
    CourseFlow() { registerGameScenes(); }

    /// Runs frames until `scene` has run a frame (false after `limit` seconds of frames).
    bool runUntil(const std::string& scene, double limit, bool autopilot = false) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            engine().frame();
            if (autopilot) game::Autopilot::attachToOpenScene();
            if (engine().scenes().activeName() == scene &&
                engine().scenes().active().framesRun() >= 1)
                return true;
        }
        return false;
    }
    /// Runs frames until an object of that name is shown (false after `limit` seconds).
    bool runUntilShown(const char* name, double limit, bool autopilot = false) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            if (shown(name)) return true;
            engine().frame();
            if (autopilot) game::Autopilot::attachToOpenScene();
        }
        return shown(name);
    }
    bool shown(const char* name) { return engine().find(name) != nullptr; }
    float timeScale() { return engine().time().timeScale(); }
};

TEST_F(CourseFlow, MenuToCourseSelectionToResultsThenNextCourse) {
    store().setInt("Vehicle", 99);  // a stale garage choice: the course rides a valid bicycle
    ASSERT_TRUE(engine().scenes().switchNow("Mainmenu"));
    frames(2);
    press("CourseModeButton");
    ASSERT_TRUE(runUntilShown("CourseSelectionPanel", 6));
    EXPECT_FALSE(shown("MainMenuPanel"));
    press("Course1Button");
    ASSERT_TRUE(runUntil("Gameplay", 5));
    EXPECT_EQ(store().getInt("Level"), 1);
    EXPECT_EQ(store().getInt("Vehicle"), 1);
    EXPECT_EQ(store().getInt("CheckPoint"), 0);
    EXPECT_EQ(store().getInt("CourseRun"), 1);
    EXPECT_TRUE(shown("ObjectiveDialog"));
    EXPECT_EQ(timeScale(), 0.0f) << "the course waits behind its objective until OK";

    ASSERT_TRUE(runUntil("Game Over", 120, true));
    EXPECT_TRUE(shown("CourseResults")) << "a course run gets the course's results screen";
    EXPECT_TRUE(shown("LevelCompletePanel"));
    EXPECT_EQ(store().getString("GameOver"), "LevelComplete");
    EXPECT_EQ(store().getInt("TotalEarning"), 300);

    // Opening the results again (as a second ending of the same run would) pays nothing more.
    ASSERT_TRUE(engine().scenes().switchNow("Game Over"));
    frames(3);
    EXPECT_EQ(store().getInt("TotalEarning"), 300);

    press("NextButton");
    ASSERT_TRUE(runUntil("Gameplay", 5));
    EXPECT_EQ(store().getInt("Level"), 2);
    EXPECT_EQ(store().getInt("CheckPoint"), 0);
    EXPECT_TRUE(shown("ObjectiveDialog"));
}

TEST_F(CourseFlow, ThePlayDialogsCoursesChoiceOpensTheSelectionAndBackReturns) {
    ASSERT_TRUE(engine().scenes().switchNow("Mainmenu"));
    ASSERT_TRUE(runUntilShown("PlayButton", 5)) << "the play button comes up after a moment";
    press("PlayButton");
    ASSERT_TRUE(runUntilShown("DialogCourseButton", 1));
    press("DialogCourseButton");
    ASSERT_TRUE(runUntilShown("CourseSelectionPanel", 6));
    EXPECT_TRUE(shown("Course15Button"));
    press("CourseBackButton");
    ASSERT_TRUE(runUntilShown("MainMenuPanel", 6));
    EXPECT_FALSE(shown("CourseSelectionPanel"));
    EXPECT_EQ(engine().scenes().activeName(), "Mainmenu");
}

TEST_F(CourseFlow, TooFewPointsAtTheEndFreezesTheCourseAndItsCrashPanelStillWorks) {
    // Every course gives its target from its last checkpoint on; this one asks for more.
    store().setInt("Level", 12);
    store().setInt("Vehicle", 1);
    store().setInt("CheckPoint", 3);
    ASSERT_TRUE(engine().scenes().switchNow("Gameplay"));
    frames(1);
    game::HudCameraScript::instance->levels[11].levelscore = 5000;
    ASSERT_TRUE(runUntilShown("CrashPanel", 60, true));
    EXPECT_EQ(engine().scenes().activeName(), "Gameplay") << "the crash panel opens in the course";
    frames(10);
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(store().getString("GameOver"), "Crash");
    EXPECT_EQ(store().getInt("TotalEarning"), 0);
    EXPECT_EQ(log_.count("nai score hoi"), 1);

    press("RestartButton");  // at time scale 0
    ASSERT_TRUE(runUntil("Gameplay", 5)) << "restart works from the frozen course";
    EXPECT_EQ(store().getInt("CheckPoint"), 3) << "restart keeps the checkpoint reached";
    EXPECT_EQ(store().getInt("TotalEarning"), 0);
}

TEST_F(CourseFlow, ANumberedLevelAfterACourseGetsTheLevelsResultsAgain) {
    store().setInt("CourseRun", 1);  // the last run was a course
    store().setInt("Level", 1);
    store().setInt("Vehicle", 1);
    ASSERT_TRUE(engine().scenes().switchNow("Level1"));
    ASSERT_TRUE(runUntil("Game Over", 90, true));
    EXPECT_EQ(store().getInt("CourseRun"), 0);
    EXPECT_FALSE(shown("CourseResults"));
    EXPECT_TRUE(shown("LevelCompletePanel"));
    EXPECT_EQ(store().getInt("TotalEarning"), 150);
}

}  // namespace
