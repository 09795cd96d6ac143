// A ridden run and its replay: the autopilot rides the test track, and its replay rides the same
// run again through the real game, at any speed, paused or restarted, to the bit; a replay that
// goes off its course stops there; one for other data, another scene or a bike this game lacks
// is refused before anything plays. A replay file kept in the tree rides to the state it was
// recorded with, so that drift from a compiler or a build flag shows.

#include <gmock/gmock.h>

#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/store/progress_store.hpp"
#include "records/replay.hpp"
#include "records/replay_library.hpp"
#include "records/replay_player.hpp"
#include "support/test_engine.hpp"

namespace {

using game::Replay;
using game::ReplayPlayer;
using testing::HasSubstr;

/// The state the committed replay ends in, as the build that recorded it rode it. A change to
/// the riding, the test track or the bikes changes it: record the file again with
/// scripts/record-test-replay.sh and put the hash it prints here.
constexpr std::uint64_t kCommittedReplayState = 0x2bd1907e8cc15e43;

class RecordedRide : public testing_support::EngineTest {
  protected:
    /// The autopilot rides the test track to the results; the run's replay as it was kept.
    Replay rideTestTrack() {
        registerGameScenes();
        store().setInt("Vehicle", 1);
        EXPECT_TRUE(engine().scenes().switchNow("TestTrack"));
        rideToResults(60 * 60);
        EXPECT_EQ(store().getString("GameOver"), "LevelComplete");
        return Replay::load(game::ReplayLibrary::beside(store()).lastRun());
    }
};

TEST_F(RecordedRide, ARecordedRunRidesAgainToTheSameEndAndLeavesNoTrace) {
    const Replay replay = rideTestTrack();
    EXPECT_EQ(replay.scene, "TestTrack");
    EXPECT_EQ(replay.ending, "LevelComplete");
    EXPECT_GT(replay.totalSteps(), 200u);
    EXPECT_TRUE(replay.ghost.poses.empty()) << "the test track keeps no best run to race";
    const auto before = store().all();

    EXPECT_EQ(playReplayToEnd(replay), "");
    ReplayPlayer& player = *ReplayPlayer::current();
    EXPECT_TRUE(player.ended());
    EXPECT_EQ(player.stateHash(), replay.finalHash);
    EXPECT_DOUBLE_EQ(player.playedSeconds(), replay.seconds());
    EXPECT_EQ(engine().scenes().activeName(), "TestTrack") << "the run's own ending stays undone";
    EXPECT_TRUE(engine().input().idle()) << "the player's keys do not reach a replayed ride";

    ReplayPlayer::abandon();
    EXPECT_EQ(store().all(), before) << "nothing of the replayed run stays in the progress";
    EXPECT_FALSE(engine().input().idle());
}

TEST_F(RecordedRide, PausedSlowFastAndRestartedPlaybacksRideTheSameRun) {
    const Replay replay = rideTestTrack();
    ReplayPlayer& player = ReplayPlayer::start(engine(), replay, {});
    auto appFrames = [&](int n) {
        for (int i = 0; i < n; ++i) player.runFrame(1.0 / 60);
    };
    appFrames(60);
    EXPECT_NEAR(player.playedSeconds(), 1.0, 0.02);
    player.slower();
    player.slower();
    EXPECT_EQ(player.speed(), 0.25);
    double at = player.playedSeconds();
    appFrames(60);
    EXPECT_NEAR(player.playedSeconds() - at, 0.25, 0.02);
    player.togglePause();
    at = player.playedSeconds();
    appFrames(30);
    EXPECT_EQ(player.playedSeconds(), at) << "a paused playback stands";
    EXPECT_EQ(engine().scenes().activeName(), "TestTrack");
    player.togglePause();
    for (int i = 0; i < 6; ++i) player.faster();
    EXPECT_EQ(player.speed(), 4.0);
    at = player.playedSeconds();
    appFrames(15);
    EXPECT_NEAR(player.playedSeconds() - at, 1.0, 0.05);
    appFrames(60 * 10);
    EXPECT_TRUE(player.ended());
    EXPECT_EQ(player.failure(), "");
    EXPECT_EQ(player.stateHash(), replay.finalHash);

    player.restart();
    appFrames(1);
    EXPECT_FALSE(player.ended());
    EXPECT_LT(player.playedSeconds(), 0.1) << "from the start again";
    appFrames(60 * 10);
    EXPECT_EQ(player.failure(), "");
    EXPECT_EQ(player.stateHash(), replay.finalHash);
}

TEST_F(RecordedRide, TheKeyboardWorksThePlayback) {
    const Replay replay = rideTestTrack();
    ReplayPlayer& player =
        ReplayPlayer::start(engine(), replay, {.quit = false, .scene = "Game Over"});
    auto key = [&](const char* name) {
        engine().input().noteRawKeyDown(name);
        player.runFrame(1.0 / 60);
    };
    for (int i = 0; i < 30; ++i) player.runFrame(1.0 / 60);
    key("space");
    EXPECT_TRUE(player.paused());
    key("space");
    EXPECT_FALSE(player.paused());
    key("-");
    EXPECT_EQ(player.speed(), 0.5);
    key("=");
    key("keypad +");
    EXPECT_EQ(player.speed(), 2.0);
    key("w");  // no control of the playback
    EXPECT_EQ(player.speed(), 2.0);
    key("r");
    player.runFrame(1.0 / 60);
    EXPECT_LT(player.playedSeconds(), 0.1) << "from the start again";
    key("escape");
    player.runFrame(1.0 / 60);
    EXPECT_EQ(ReplayPlayer::current(), nullptr) << "Escape leaves the playback";
}

TEST_F(RecordedRide, APlaybackThatGoesOffItsCourseStopsThereSayingSo) {
    Replay replay = rideTestTrack();
    ASSERT_GT(replay.steps.size(), 120u);
    for (std::size_t i = 100; i < 110; ++i) {  // ten steps of other input: the ride goes elsewhere
        replay.steps[i].accelerate = !replay.steps[i].accelerate;
        replay.steps[i].checkSpeed = replay.steps[i].checkSpeed == 1 ? 2 : 1;
    }
    EXPECT_THAT(playReplayToEnd(replay), HasSubstr("off its recorded course"));
    EXPECT_LT(ReplayPlayer::current()->playedSeconds(), replay.seconds() * 0.5);
    EXPECT_EQ(log_.count("stopped after"), 1);
}

TEST_F(RecordedRide, AReplayThisGameCannotRideAsRecordedIsRefusedBeforeAnythingPlays) {
    const Replay good = rideTestTrack();
    expectEachRefused(
        good,
        {{"changed data", [](Replay& r) { r.dataFingerprint ^= 1; }, "have changed"},
         {"an unknown scene", [](Replay& r) { r.scene = "Nowhere"; }, "no scene 'Nowhere'"},
         {"not a riding scene", [](Replay& r) { r.scene = "Mainmenu"; }, "not a scene to ride"},
         {"no such bike", [](Replay& r) { r.vehicle = 9; }, "bike 9"},
         {"no ride at all", [](Replay& r) { r.frames.clear(); }, "no ride"}},
        [&] {
            EXPECT_FALSE(store().inScratch());
            EXPECT_EQ(engine().scenes().activeName(), "Game Over");
        });
}

TEST_F(RecordedRide, LeavingAPlaybackGoesToItsExitWithTheProgressAsItWas) {
    const Replay replay = rideTestTrack();
    const int total = store().getInt("TotalEarning");
    ReplayPlayer& player =
        ReplayPlayer::start(engine(), replay, {.quit = false, .scene = "Game Over"});
    for (int i = 0; i < 120; ++i) player.runFrame(1.0 / 60);
    EXPECT_TRUE(store().inScratch());
    player.leave();
    player.runFrame(1.0 / 60);  // the player goes between frames
    EXPECT_EQ(ReplayPlayer::current(), nullptr);
    frames(2);
    EXPECT_EQ(engine().scenes().activeName(), "Game Over");
    EXPECT_FALSE(store().inScratch());
    EXPECT_EQ(store().getInt("TotalEarning"), total) << "the results opened again pay nothing";
}

TEST_F(RecordedRide, TheCommittedReplayRidesToTheStateItWasRecordedWith) {
    registerGameScenes();
    const Replay replay = Replay::load(STUNT_TESTS_DIR "/records/data/testtrack.replay");
    EXPECT_EQ(playReplayToEnd(replay), "")
        << "the riding, the test track or the bikes changed since the file was recorded: "
           "record it again with scripts/record-test-replay.sh";
    EXPECT_EQ(ReplayPlayer::current()->stateHash(), replay.finalHash);
    EXPECT_EQ(replay.finalHash, kCommittedReplayState)
        << std::hex << "the file ends in state " << replay.finalHash;
}

}  // namespace
