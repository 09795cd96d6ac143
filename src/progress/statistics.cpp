/*
 * Adds one run to the stored counters, reads them back, and formats distances and durations. Sums
 * start from the store's values and go into the caller's batch; the batch itself is not consulted,
 * so adding to one key twice in a batch needs care.
 */
#include "progress/statistics.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "progress/best_times.hpp"
#include "progress/counters.hpp"
#include "progress/run_result.hpp"

namespace game {

namespace {

/// A measured amount as a whole count to add: never negative, never beyond a stored int.
std::int32_t wholeAmount(double value) {
    // Turns away NaN and infinity, for which the cast below would be undefined.
    if (!std::isfinite(value) || value <= 0.0) return 0;
    // Fractions are dropped: 850.9 adds 850.
    return static_cast<std::int32_t>(std::min(std::floor(value), 2147483647.0));
}

void add(const platform::ProgressStore& store, platform::ProgressStore::Batch& batch,
         const char* key, std::int32_t amount) {
    batch.setInt(key, saturatingAdd(store.getInt(key), amount));
}

}  // namespace

void addRunStats(const platform::ProgressStore& store, platform::ProgressStore::Batch& batch,
                 const RunStats& run) {
    // Counted whatever the ending, so a run with an empty ending raises this without raising any
    // of the three ending counters.
    add(store, batch, stats::kRuns, 1);
    if (run.ending == gameover::kLevelComplete) add(store, batch, stats::kFinishes, 1);
    if (run.ending == gameover::kCrash) add(store, batch, stats::kCrashes, 1);
    if (run.ending == gameover::kTimeUp) add(store, batch, stats::kTimeUps, 1);
    add(store, batch, stats::kDistance, wholeAmount(run.metres));
    add(store, batch, stats::kTimePlayed, hundredthsOf(run.seconds));
}

Statistics readStatistics(const platform::ProgressStore& store) {
    auto read = [&](const char* key) { return std::max(0, store.getInt(key)); };
    // Filled by position: the order must match the fields of Statistics, which are all int, so a
    // swap would still compile.
    return {read(stats::kRuns),    read(stats::kFinishes), read(stats::kCrashes),
            read(stats::kTimeUps), read(stats::kDistance), read(stats::kTimePlayed)};
}

std::string formatDistance(int metres) {
    if (metres < 1000) return fmt::format("{} m", metres);
    return fmt::format("{:.1f} km", metres / 1000.0);
}

std::string formatDuration(int hundredths) {
    // Part seconds are dropped: 372399 hundredths become 3723 s, shown as 1:02:03.
    const int seconds = hundredths / 100;
    const int h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    if (h > 0) return fmt::format("{}:{:02}:{:02}", h, m, s);
    return fmt::format("{}:{:02}", m, s);
}

}  // namespace game
