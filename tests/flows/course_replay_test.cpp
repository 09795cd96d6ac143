// A course run keeps its replay as a numbered level's run does: the course autopilot rides a
// course to its end, the run is kept as the newest run and as the course's best, and the kept
// file rides the course again, OK on the objective panel included, to the same final state,
// leaving nothing in the progress.

#include <gmock/gmock.h>

#include <fmt/format.h>

#include "course/hud_camera_script.hpp"
#include "platform/store/progress_store.hpp"
#include "records/replay.hpp"
#include "records/replay_library.hpp"
#include "records/replay_player.hpp"
#include "support/test_engine.hpp"

namespace {

using game::Replay;
using game::ReplayLibrary;
using game::ReplayPlayer;
using game::RunKey;

class CourseReplay : public testing_support::EngineTest, public ::testing::WithParamInterface<int> {
  protected:
    /// The course autopilot rides course `level` from its start to the results.
    void rideCourse(int level) {
        registerGameScenes();
        store().setInt("Level", level);
        store().setInt("Vehicle", 1);
        store().setInt("CheckPoint", 0);
        ASSERT_TRUE(engine().scenes().switchNow("Gameplay"));
        rideToResults(60 * 240);
        ASSERT_EQ(store().getString("GameOver"), "LevelComplete");
    }
};

TEST_P(CourseReplay, TheKeptRunRidesTheCourseAgainToTheSameEnd) {
    const int level = GetParam();
    rideCourse(level);
    const ReplayLibrary library = ReplayLibrary::beside(store());
    const Replay replay = Replay::load(library.lastRun());
    EXPECT_EQ(replay.scene, "Gameplay");
    EXPECT_EQ(replay.level, level);
    EXPECT_EQ(replay.vehicle, 1);
    EXPECT_EQ(replay.checkPoint, 0);
    EXPECT_EQ(replay.ending, "LevelComplete");
    EXPECT_GT(replay.ridingHundredths, 0);
    EXPECT_GT(replay.okFrame, 0) << "the OK on the objective is on the tape";
    EXPECT_GT(replay.totalSteps(), 200u);

    // The first finish from the start is the course's best, and the ghost's poses go with it.
    const auto best = library.best({RunKey::Kind::Course, level});
    EXPECT_EQ(best.filename().string(), fmt::format("best-course{:02}.replay", level));
    const Replay kept = Replay::load(best);
    EXPECT_EQ(kept.finalHash, replay.finalHash);
    EXPECT_GT(kept.ghost.sampleCount(), 0u);

    // Another course chosen since: the playback sets up the run it recorded.
    store().setInt("Level", level == 2 ? 3 : 2);
    store().setInt("Vehicle", 2);
    const auto before = store().all();
    EXPECT_EQ(playReplayToEnd(replay), "");
    ReplayPlayer& player = *ReplayPlayer::current();
    EXPECT_TRUE(player.ended());
    EXPECT_EQ(player.stateHash(), replay.finalHash);
    EXPECT_DOUBLE_EQ(player.playedSeconds(), replay.seconds());
    EXPECT_EQ(engine().scenes().activeName(), "Gameplay");
    // The course's own clock ran from the OK as it did in the ride, to the same ending.
    const game::HudCameraScript* course = game::HudCameraScript::instance.get();
    ASSERT_NE(course, nullptr);
    EXPECT_EQ(course->levelpref, level);
    EXPECT_EQ(course->firstEnding(), "LevelComplete");
    EXPECT_NEAR(course->ridingTime() * 100.0, replay.ridingHundredths, 1.0);
    ReplayPlayer::abandon();
    EXPECT_EQ(store().all(), before) << "nothing of the replayed run stays in the progress";
}

INSTANTIATE_TEST_SUITE_P(Courses, CourseReplay, ::testing::Values(2, 9));

TEST_F(CourseReplay, ACourseReplayNeedsItsCourseAndItsOk) {
    rideCourse(3);
    const Replay good = Replay::load(ReplayLibrary::beside(store()).lastRun());
    ASSERT_GT(good.okFrame, 0);
    expectEachRefused(
        good,
        {{"no course", [](Replay& r) { r.level = 0; }, "course level 0"},
         {"a course this game lacks", [](Replay& r) { r.level = 16; }, "course level 16"},
         {"an OK past the tape", [](Replay& r) { r.okFrame = static_cast<int>(r.frames.size()); },
          "after its last frame"}});
    // Without its OK the bike still rides the recorded input, but the course's clock stands
    // behind the objective panel: the OK on the tape is what starts it.
    Replay frozen = good;
    frozen.okFrame = -1;
    playReplayToEnd(frozen);
    const game::HudCameraScript* course = game::HudCameraScript::instance.get();
    ASSERT_NE(course, nullptr);
    EXPECT_EQ(course->ridingTime(), 0.0);
    EXPECT_TRUE(course->objective->activeSelf());
    ReplayPlayer::abandon();
}

}  // namespace
