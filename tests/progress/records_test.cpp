// Best times, medals and statistics as the store keeps them: a best time is replaced only by a
// faster finish from the level's start, medals and the gap to the next follow the times as they
// are shown (hundredths), and the counters never wrap.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "progress/best_times.hpp"
#include "progress/medals.hpp"
#include "progress/statistics.hpp"
#include "support/test_engine.hpp"

namespace {

using game::Medal;
using game::RunKey;

const game::MedalThresholds kMedals{.gold = 30.0f, .silver = 35.5f, .bronze = 42.0f};

TEST(Medals, AFinishWinsTheBestMedalItsShownTimeReachesAndKnowsTheGapToTheNext) {
    struct Case {
        int hundredths;
        Medal won;
        std::optional<int> gap;
    };
    const Case cases[] = {
        {2999, Medal::Gold, std::nullopt},
        {3000, Medal::Gold, std::nullopt},  // exactly on the gold time wins it
        {3001, Medal::Silver, 1},
        {3550, Medal::Silver, 550},
        {3551, Medal::Bronze, 1},
        {4200, Medal::Bronze, 650},
        {4201, Medal::None, 1},
        {9000, Medal::None, 4800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hundredths);
        EXPECT_EQ(game::medalFor(c.hundredths, kMedals), c.won);
        EXPECT_EQ(game::gapToNextMedal(c.hundredths, kMedals), c.gap);
    }
}

TEST(BestTimes, TimesAreShownToTheHundredthAndGapsCarryTheirSign) {
    EXPECT_EQ(game::hundredthsOf(37.254), 3725);
    EXPECT_EQ(game::hundredthsOf(37.255001), 3726);
    EXPECT_EQ(game::hundredthsOf(-1.0), 0);
    EXPECT_EQ(game::hundredthsOf(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(game::hundredthsOf(1e12), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(game::formatTime(3725), "37.25");
    EXPECT_EQ(game::formatTime(5), "0.05");
    EXPECT_EQ(game::formatTime(6530), "1:05.30");
    EXPECT_EQ(game::formatGap(120), "+1.20");
    EXPECT_EQ(game::formatGap(-45), "-0.45");
    EXPECT_EQ(game::bestTimeKey({RunKey::Kind::Level, 3}), "BestTime3");
    EXPECT_EQ(game::bestTimeKey({RunKey::Kind::Course, 2}), "CourseBestTime2");
}

class StoredRecords : public testing_support::EngineTest {
  protected:
    /// One run's time through a transaction, as a run's result stores it; true for a new best.
    bool ride(const RunKey& key, double seconds, bool fromStart) {
        bool newBest = false;
        store().transaction([&](platform::ProgressStore::Batch& b) {
            newBest = game::addRunTime(store(), b, key, seconds, fromStart);
        });
        return newBest;
    }
};

TEST_F(StoredRecords, ABestTimeIsReplacedOnlyByAFasterFinishFromTheStart) {
    const RunKey level3{RunKey::Kind::Level, 3};
    struct Run {
        double seconds;
        bool fromStart;
        bool newBest;
        int best;
    };
    const Run runs[] = {
        {45.0, true, true, 4500},     // the first finish sets it
        {46.0, true, false, 4500},    // slower: kept
        {45.004, true, false, 4500},  // the same to the hundredth: kept
        {30.0, false, false, 4500},   // from a checkpoint: never a best time
        {44.5, true, true, 4450},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.seconds);
        EXPECT_EQ(ride(level3, r.seconds, r.fromStart), r.newBest);
        EXPECT_EQ(store().getInt("BestTime3"), r.best);
        EXPECT_EQ(store().getInt("LastRunNewBest"), r.newBest ? 1 : 0);
        EXPECT_EQ(store().getInt("LastRidingTime"),
                  r.fromStart ? game::hundredthsOf(r.seconds) : 0);
    }
    EXPECT_FALSE(store().hasKey("CourseBestTime3")) << "a course level keeps its own";

    relaunch();
    EXPECT_EQ(game::bestTime(store(), level3), 4450) << "kept across launches";
    EXPECT_EQ(game::bestTimeLine(store(), level3, kMedals), "BEST 44.50");
    store().setInt("BestTime3", 2950);
    EXPECT_EQ(game::bestTimeLine(store(), level3, kMedals), "BEST 29.50  GOLD");
    EXPECT_EQ(game::bestTimeLine(store(), level3, std::nullopt), "BEST 29.50");
    store().setInt("BestTime3", -7);  // nonsense in the store reads as no time at all
    EXPECT_EQ(game::bestTimeLine(store(), level3, kMedals), "");
    EXPECT_TRUE(ride(level3, 50.0, true));

    const RunKey course3{RunKey::Kind::Course, 3};
    EXPECT_TRUE(ride(course3, 61.0, true)) << "course level 3 keeps a time of its own";
    EXPECT_EQ(store().getInt("CourseBestTime3"), 6100);
    EXPECT_EQ(store().getInt("BestTime3"), 5000);
}

TEST_F(StoredRecords, StatisticsCountEveryRunByItsEndingAndSaturate) {
    auto add = [&](const game::RunStats& run) {
        store().transaction(
            [&](platform::ProgressStore::Batch& b) { game::addRunStats(store(), b, run); });
    };
    add({.metres = 120.7, .seconds = 31.255, .ending = "LevelComplete"});
    add({.metres = 40.2, .seconds = 8.0, .ending = "Crash"});
    add({.metres = 10.0, .seconds = 90.0, .ending = "TimeUp"});
    add({.metres = -5.0, .seconds = 2.0, .ending = ""});  // left before it ended
    game::Statistics s = game::readStatistics(store());
    EXPECT_EQ(s.runs, 4);
    EXPECT_EQ(s.finishes, 1);
    EXPECT_EQ(s.crashes, 1);
    EXPECT_EQ(s.timeUps, 1);
    EXPECT_EQ(s.metres, 170) << "whole metres of each run; a negative distance adds nothing";
    EXPECT_EQ(s.hundredths, 13126);

    store().setInt("StatDistance", std::numeric_limits<std::int32_t>::max() - 10);
    add({.metres = 1e9, .seconds = 1.0, .ending = "Crash"});
    EXPECT_EQ(game::readStatistics(store()).metres, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(game::formatDistance(850), "850 m");
    EXPECT_EQ(game::formatDistance(12345), "12.3 km");
    EXPECT_EQ(game::formatDuration(13126), "2:11");
    EXPECT_EQ(game::formatDuration(372000), "1:02:00");
}

}  // namespace
