// What the results screen says of a run's records: its time, a new best or the best to beat,
// the medal won and the gap to the next; and WATCH REPLAY on the results after a real ride.

#include <gmock/gmock.h>

#include "platform/core/engine.hpp"
#include "platform/store/progress_store.hpp"
#include "platform/ui/widgets.hpp"
#include "records/replay_player.hpp"
#include "records/run_summary.hpp"
#include "support/test_engine.hpp"

namespace {

using game::RunKey;
using game::RunSummary;

// Medal times are in seconds while the store keeps hundredths: gold at 40.0 is a stored 4000.
const game::MedalThresholds kMedals{.gold = 40.0f, .silver = 50.0f, .bronze = 60.0f};
const RunKey kLevel4{RunKey::Kind::Level, 4};

class RunSummaryLines : public testing_support::EngineTest {};

// The summary is three lines in fixed places: time, best, medal. A line with nothing to say stays
// as an empty string, so the others keep their positions.
TEST_F(RunSummaryLines, SayTheTimeTheBestAndTheMedalWithTheGapToTheNext) {
    struct Case {
        const char* what;
        int time;  // "LastRidingTime", hundredths; 0: no finish from the start
        int best;  // "BestTime4"; 0: none
        bool newBest;
        bool medals;  // the level gives medal times
        std::vector<std::string> lines;
    };
    // The gap is the time less the next better medal's: 4120 is 120 over gold, giving 1.20, and
    // 5200 is 200 over silver, giving 2.00. A time equal to a medal's wins it. With time 0 the
    // medal line is empty too, even where the level has medals.
    const Case cases[] = {
        {"a new best silver",
         4120,
         4120,
         true,
         true,
         {"TIME 41.20", "NEW BEST!", "SILVER MEDAL  1.20 TO GOLD"}},
        {"slower than the best",
         5200,
         4000,
         false,
         true,
         {"TIME 52.00", "BEST 40.00", "BRONZE MEDAL  2.00 TO SILVER"}},
        {"gold: nothing beyond", 3999, 3999, true, true, {"TIME 39.99", "NEW BEST!", "GOLD MEDAL"}},
        {"on the gold time", 4000, 4000, true, true, {"TIME 40.00", "NEW BEST!", "GOLD MEDAL"}},
        {"outside every medal",
         6100,
         6100,
         true,
         true,
         {"TIME 1:01.00", "NEW BEST!", "NO MEDAL  1.00 TO BRONZE"}},
        {"a level without medals", 6100, 6100, true, false, {"TIME 1:01.00", "NEW BEST!", ""}},
        {"a crash, with a best to beat", 0, 4500, false, true, {"", "BEST 45.00", ""}},
        {"a crash, nothing to beat", 0, 0, false, true, {"", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All three values are written in each case, since the store carries over and an earlier
        // case's best would otherwise show up in a later one.
        store().setInt("LastRidingTime", c.time);
        store().setInt("LastRunNewBest", c.newBest ? 1 : 0);
        store().setInt("BestTime4", c.best);  // 0 reads as no best time
        EXPECT_EQ(RunSummary::linesFor(store(), kLevel4,
                                       c.medals ? std::optional(kMedals) : std::nullopt),
                  c.lines);
    }
}

TEST_F(RunSummaryLines, AfterARideTheResultsShowItsTimeAndWatchReplayPlaysIt) {
    registerGameScenes();
    store().setInt("Vehicle", 1);
    store().setInt("Level", 1);
    ASSERT_TRUE(engine().scenes().switchNow("Level1"));
    rideToResults(60 * 90);
    frames(2);
    // Stops here if the ride did not finish, because without a finish there is no time or new best
    // for the checks below to find.
    ASSERT_EQ(store().getString("GameOver"), "LevelComplete");
    platform::GameObject* time = engine().find("RunTimeText");
    ASSERT_NE(time, nullptr);
    // Only the start is compared, as the time itself depends on the ride.
    EXPECT_THAT(time->getComponent<platform::Text>()->text, testing::StartsWith("TIME "));
    // The test stores no best time for this level beforehand, so the first finish sets one.
    EXPECT_EQ(engine().find("RunBestText")->getComponent<platform::Text>()->text, "NEW BEST!");

    press("WatchReplayButton");
    game::ReplayPlayer* player = game::ReplayPlayer::current();
    ASSERT_NE(player, nullptr);
    // The scene and the ending tie the playback to the ride just made.
    EXPECT_EQ(player->replay().scene, "Level1");
    EXPECT_EQ(player->replay().ending, "LevelComplete");
}

}  // namespace
