// The course mode's best times and medals: a course run keeps its riding time with its result,
// the best per course is replaced only by a faster finish from the start, the course results
// show the run's time, a new best and the medal, and the course selection shows each course's
// best time with its medal.

#include <gmock/gmock.h>

#include "course/hud_camera_script.hpp"
#include "platform/store/progress_store.hpp"
#include "platform/ui/widgets.hpp"
#include "progress/best_times.hpp"
#include "records/replay_recorder.hpp"
#include "scenes/course_records.hpp"
#include "support/test_engine.hpp"

namespace {

using game::HudCameraScript;

class CourseRecords : public testing_support::EngineTest {
  protected:
    CourseRecords() { registerGameScenes(); }

    /// Opens course `level` from `checkPoint`, rides `seconds` after OK, then reaches the finish
    /// and waits for the results.
    void finishAfter(int level, double seconds, int checkPoint = 0) {
        openCourse(level, checkPoint);
        press("OK");
        this->seconds(seconds);
        HudCameraScript::instance->LevelComplete();
        waitForResults();
    }
    void openCourse(int level, int checkPoint) {
        store().setInt("Level", level);
        store().setInt("Vehicle", 1);
        store().setInt("CheckPoint", checkPoint);
        ASSERT_TRUE(engine().scenes().switchNow("Gameplay"));
        frames(1);
    }
    void waitForResults() {
        for (int i = 0; i < 600 && engine().scenes().activeName() != "Game Over"; ++i) frames(1);
        ASSERT_EQ(engine().scenes().activeName(), "Game Over");
        frames(2);
    }
    std::string shownText(const char* name) {
        platform::GameObject* o = engine().find(name);
        return o ? o->getComponent<platform::Text>()->text : std::string("(hidden)");
    }
};

// The run notes a split at each course checkpoint along the way (1 to 3, each with its spawn
// pose): a checkpoint number beyond them, off the way, notes none, and the next one along the way
// still notes its own.
TEST_F(CourseRecords, ACheckpointOffTheWayMakesNoSplit) {
    openCourse(1, 0);
    press("OK");
    platform::GameObject* records = engine().find("RunRecords");
    ASSERT_NE(records, nullptr);
    const auto& recorder = *records->getComponent<game::ReplayRecorder>();
    seconds(0.5);
    store().setInt("CheckPoint", 4);
    seconds(0.5);
    EXPECT_TRUE(recorder.splits().empty()) << "checkpoint 4 is off the way";
    store().setInt("CheckPoint", 1);
    seconds(0.5);
    EXPECT_EQ(recorder.splits().size(), 1u) << "course checkpoint 1 notes its split";
}

TEST_F(CourseRecords, OnlyAFasterFinishFromTheStartReplacesTheCourseBest) {
    struct Run {
        const char* what;
        double seconds;
        int checkPoint;
        int best;  // "CourseBestTime2" after the run, hundredths
        bool newBest;
        const char* bestLine;  // what the results say of the best
    };
    // The riding time counts from OK to the finish: the finish's two-second wait is not in it.
    const Run runs[] = {
        {"the first finish", 5.0, 0, 500, true, "NEW BEST!"},
        {"a slower finish", 7.0, 0, 500, false, "BEST 5.00"},
        {"a faster finish from a checkpoint", 2.0, 1, 500, false, "BEST 5.00"},
        {"a faster finish from the start", 4.0, 0, 400, true, "NEW BEST!"},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.what);
        finishAfter(2, r.seconds, r.checkPoint);
        EXPECT_NEAR(store().getInt("CourseBestTime2"), r.best, 2);
        EXPECT_EQ(store().getInt("LastRunNewBest"), r.newBest ? 1 : 0);
        EXPECT_EQ(shownText("RunBestText"), r.bestLine);
        if (r.checkPoint == 0)
            EXPECT_THAT(shownText("RunTimeText"), testing::StartsWith("TIME "));
        else
            EXPECT_EQ(shownText("RunTimeText"), "(hidden)")
                << "a run from a checkpoint has no time";
        EXPECT_TRUE(engine().find("LevelCompletePanel")) << "the course's own panel still shows";
    }
    EXPECT_EQ(store().getInt("BestTime2"), 0) << "a course's time is not the numbered level's";
}

TEST_F(CourseRecords, TheResultsNameTheMedalTheRunWon) {
    const auto medals = game::courseMedals(3);
    ASSERT_TRUE(medals) << "course 3 gives medal times";
    // Half the gold time wins gold; a little over the gold time wins a lesser medal, or none.
    finishAfter(3, medals->gold / 2.0);
    EXPECT_EQ(shownText("RunMedalText"), "GOLD MEDAL");
    EXPECT_EQ(shownText("RunBestText"), "NEW BEST!");
    finishAfter(3, medals->gold + 0.5);
    EXPECT_THAT(shownText("RunMedalText"), testing::AnyOf(testing::StartsWith("SILVER MEDAL"),
                                                          testing::StartsWith("BRONZE MEDAL"),
                                                          testing::StartsWith("NO MEDAL")));
    EXPECT_THAT(shownText("RunMedalText"), testing::HasSubstr(" TO "));
}

TEST_F(CourseRecords, EndingsOtherThanTheFinishKeepNoTime) {
    store().setInt("CourseBestTime4", 3000);
    openCourse(4, 0);
    press("OK");
    seconds(1.0);
    HudCameraScript::instance->mytime = 0.005f;  // the clock runs out
    waitForResults();
    EXPECT_EQ(store().getString("GameOver"), "TimeUp");
    EXPECT_EQ(store().getInt("CourseBestTime4"), 3000);
    EXPECT_EQ(store().getInt("LastRidingTime"), 0);
    EXPECT_EQ(shownText("RunTimeText"), "(hidden)");
    EXPECT_EQ(shownText("RunBestText"), "BEST 30.00");
}

TEST_F(CourseRecords, TheRidingTimeStopsAtTheFinishAndIgnoresTheZonesExtraTime) {
    openCourse(9, 0);
    HudCameraScript& manager = *HudCameraScript::instance;
    seconds(1.0);
    EXPECT_EQ(manager.ridingTime(), 0.0) << "the clock stands behind the objective";
    press("OK");
    seconds(2.0);
    manager.mytime += 25.0f;
    manager.LevelComplete();
    EXPECT_EQ(manager.firstEnding(), "LevelComplete");
    const double atFinish = manager.ridingTime();
    EXPECT_NEAR(atFinish, 2.0, 0.05);
    seconds(1.0);
    EXPECT_EQ(manager.ridingTime(), atFinish) << "the finish's wait does not count";
}

TEST_F(CourseRecords, TheSelectionShowsEachCoursesBestTimeInItsMedal) {
    const auto medals = game::courseMedals(2);
    ASSERT_TRUE(medals);
    const int gold = game::hundredthsOf(medals->gold) - 100;
    store().setInt("CourseBestTime2", gold);
    store().setInt("CourseBestTime3", 99999);  // outside every medal
    store().setInt("BestTime5", 1234);         // a numbered level's: not course 5's
    ASSERT_TRUE(engine().scenes().switchNow("Mainmenu"));
    frames(2);
    press("CourseModeButton");
    for (int i = 0; i < 360 && !engine().find("CourseSelectionPanel"); ++i) frames(1);
    ASSERT_TRUE(engine().find("CourseSelectionPanel"));
    EXPECT_EQ(shownText("Course2BestText"), game::formatTime(gold) + " GOLD");
    EXPECT_EQ(shownText("Course3BestText"), game::formatTime(99999));
    EXPECT_EQ(shownText("Course5BestText"), "");
    EXPECT_NE(shownText("Course2ButtonInfo"), "UNAVAILABLE");
}

}  // namespace
