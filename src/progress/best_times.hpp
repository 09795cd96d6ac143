#pragma once
// Best times: the fastest riding time of every numbered level and every course level, kept in
// the store as whole hundredths of a second ("BestTime3", "CourseBestTime2") and replaced only
// by a faster one. A riding time counts game seconds from the run's first frame to the frame the
// finish is reached, and only a run ridden from the level's start sets one.

#include <optional>
#include <string>

#include "platform/store/progress_store.hpp"
#include "progress/medals.hpp"

namespace game {

namespace keys {
/// The last run's riding time in hundredths when it finished from the level's start; 0 for any
/// other run. The results screen reads it with "LastRunNewBest".
inline constexpr const char* kLastRidingTime = "LastRidingTime";
/// 1 when the last run set its track's best time, 0 otherwise.
inline constexpr const char* kLastRunNewBest = "LastRunNewBest";
}  // namespace keys

/// Which track a time belongs to: numbered level n, or course level n.
struct RunKey {
    enum class Kind { Level, Course };
    Kind kind = Kind::Level;
    int number = 0;
    bool operator==(const RunKey&) const = default;
};

/// "BestTime3" for level 3, "CourseBestTime3" for course level 3.
std::string bestTimeKey(const RunKey& key);

/// Seconds as whole hundredths, rounded to the nearest (37.254 gives 3725); 0 for a time that is
/// not a finite number above 0, and at most what a stored int holds.
int hundredthsOf(double seconds);

/// The stored best time; none when the track has none yet (or holds nonsense: 0 or less).
std::optional<int> bestTime(const platform::ProgressStore& store, const RunKey& key);

/// True when a finish in `hundredths` beats `best` (or there is none yet).
bool beatsBest(int hundredths, std::optional<int> best);

/// Adds a run's time to its result's transaction: "LastRidingTime", "LastRunNewBest" and, for a
/// finish from the start that beats the stored best, the new best, unless `mayRaiseBest` is
/// false (its ghost could not be kept). Returns true for a new best.
bool addRunTime(const platform::ProgressStore& store, platform::ProgressStore::Batch& batch,
                const RunKey& key, double ridingSeconds, bool finishedFromStart,
                bool mayRaiseBest = true);

/// "37.25", or "1:05.30" from a minute on.
std::string formatTime(int hundredths);
/// "+1.20" or "-0.45": how far one time is behind (+) or ahead (-) of another.
std::string formatGap(int hundredths);

/// One line for a track on a selection screen: "BEST 37.25  GOLD", "BEST 52.10", or "" when it
/// has no best time yet. `medals` none: the track gives no medals.
std::string bestTimeLine(const platform::ProgressStore& store, const RunKey& key,
                         const std::optional<MedalThresholds>& medals);

}  // namespace game
