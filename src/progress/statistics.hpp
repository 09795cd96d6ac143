#pragma once
// The player's statistics, kept in the store as saturating counters: runs ridden, how they
// ended, the distance ridden and the time spent riding. A run adds to them with its result, in
// the result's own transaction, or, when it is left before it ends (a restart, the menu), on
// its own.

#include <string>

#include "platform/store/progress_store.hpp"

namespace game {

namespace stats {
inline constexpr const char* kRuns = "StatRuns";          // every run, ended or left
inline constexpr const char* kFinishes = "StatFinishes";  // runs that reached the finish
inline constexpr const char* kCrashes = "StatCrashes";
inline constexpr const char* kTimeUps = "StatTimeUps";
inline constexpr const char* kDistance = "StatDistance";      // metres ridden
inline constexpr const char* kTimePlayed = "StatTimePlayed";  // hundredths of a second ridden
}  // namespace stats

/// What one run adds to the statistics.
struct RunStats {
    double metres = 0.0;
    double seconds = 0.0;
    /// "LevelComplete", "Crash", "TimeUp", or empty for a run left before it ended.
    std::string ending;
};

/// Adds `run` to the counters read from `store`, into `batch`.
void addRunStats(const platform::ProgressStore& store, platform::ProgressStore::Batch& batch,
                 const RunStats& run);

/// The counters as the player sees them.
struct Statistics {
    int runs = 0, finishes = 0, crashes = 0, timeUps = 0;
    int metres = 0;
    int hundredths = 0;
};
Statistics readStatistics(const platform::ProgressStore& store);

/// "12.3 km" or "850 m".
std::string formatDistance(int metres);
/// "1:02:03" (hours, minutes, seconds) or "2:03" under an hour.
std::string formatDuration(int hundredths);

}  // namespace game
