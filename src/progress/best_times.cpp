/*
 * Turns a run's riding time into whole hundredths of a second, compares it with the best stored
 * for that run, and formats times as text. addRunTime reads the old best from the store but puts
 * its results in the caller's batch. Zero means "no time" throughout, so an unfinished run can
 * never become a best.
 */
#include "progress/best_times.hpp"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "platform/store/progress_store.hpp"

namespace game {

std::string bestTimeKey(const RunKey& key) {
    // These strings address saved data: changing a prefix would orphan the bests already stored.
    return (key.kind == RunKey::Kind::Course ? "CourseBestTime" : "BestTime") +
           std::to_string(key.number);
}

int hundredthsOf(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0) return 0;
    const double h = std::round(seconds * 100.0);
    // Casting a double beyond int's range is undefined, so large times are capped first.
    return h >= 2147483647.0 ? 2147483647 : static_cast<int>(h);
}

std::optional<int> bestTime(const platform::ProgressStore& store, const RunKey& key) {
    const int stored = store.getInt(bestTimeKey(key));
    if (stored <= 0) return std::nullopt;
    return stored;
}

bool beatsBest(int hundredths, std::optional<int> best) {
    // An equal time is not a new best.
    return hundredths > 0 && (!best || hundredths < *best);
}

bool addRunTime(const platform::ProgressStore& store, platform::ProgressStore::Batch& batch,
                const RunKey& key, double ridingSeconds, bool finishedFromStart,
                bool mayRaiseBest) {
    const int time = finishedFromStart ? hundredthsOf(ridingSeconds) : 0;
    const bool newBest = mayRaiseBest && beatsBest(time, bestTime(store, key));
    // Written for every run, so an unfinished one overwrites the last time with 0.
    batch.setInt(keys::kLastRidingTime, time);
    batch.setInt(keys::kLastRunNewBest, newBest ? 1 : 0);
    if (newBest) batch.setInt(bestTimeKey(key), time);
    return newBest;
}

std::string formatTime(int hundredths) {
    const int minutes = hundredths / 6000;
    // 8346 gives 1 minute and rest 2346, shown as "1:23.46".
    const int rest = hundredths % 6000;
    if (minutes == 0) return fmt::format("{}.{:02}", rest / 100, rest % 100);
    return fmt::format("{}:{:02}.{:02}", minutes, rest / 100, rest % 100);
}

std::string formatGap(int hundredths) {
    const long long a = std::llabs(static_cast<long long>(hundredths));
    // The sign is printed separately because -5 / 100 is 0 and would lose it: -5 gives "-0.05".
    return fmt::format("{}{}.{:02}", hundredths < 0 ? "-" : "+", a / 100, a % 100);
}

std::string bestTimeLine(const platform::ProgressStore& store, const RunKey& key,
                         const std::optional<MedalThresholds>& medals) {
    const auto best = bestTime(store, key);
    if (!best) return {};
    std::string line = "BEST " + formatTime(*best);
    if (medals) {
        const Medal won = medalFor(*best, *medals);
        if (won != Medal::None) line += std::string("  ") + medalName(won);
    }
    return line;
}

}  // namespace game
