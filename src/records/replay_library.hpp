#pragma once
// Where the replays live: a "replays" folder beside the progress store (for the default store,
// $XDG_DATA_HOME/stunt-trials/replays/). It keeps the last few runs ("last-1.replay" is the
// newest) and the best run of each track ("best-level03.replay", "best-course02.replay"), which
// also carries the poses a ghost is drawn from.
//
// A track's best time ("BestTime3") lives in the store and its ghost in a file here; the two are
// written apart, and must agree after any fault (a full disk, a killed game). So a new best run
// is staged first ("best-level03.next.replay"), before its time is stored; only once the time is
// safely stored does the staged run become the best. What a fault can leave behind is then one
// of a few states, and loadBest reads each of them the same way: the run whose riding time is
// the stored best time, or none.

#include <filesystem>
#include <optional>

#include "progress/best_times.hpp"
#include "records/replay.hpp"

namespace platform {
class ProgressStore;
}

namespace game {

class ReplayLibrary {
  public:
    static constexpr int kKeptRuns = 5;

    explicit ReplayLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}
    /// The library beside `store`'s file.
    static ReplayLibrary beside(const platform::ProgressStore& store);

    const std::filesystem::path& folder() const { return folder_; }
    /// The n-th newest run kept, from 1.
    std::filesystem::path lastRun(int n = 1) const;
    std::filesystem::path best(const RunKey& key) const;
    /// Where a new best run of `key` waits until its time is stored.
    std::filesystem::path stagedBest(const RunKey& key) const;

    /// Keeps `replay` as the newest run: it is written whole first, and only then do the older
    /// ones move down a place (the oldest of kKeptRuns goes). A write that fails (a full disk)
    /// costs no older run. Throws ReplayError.
    void keepRun(const Replay& replay) const;

    /// Stages `replay` as the coming best of `key`, before its time is stored. Throws
    /// ReplayError; the time must then not be stored as the best.
    void stageBest(const RunKey& key, const Replay& replay) const;
    /// Once the best time of `key` is safely stored as `storedBest` (hundredths), the staged run
    /// of that time becomes the best; a staged run of another time is left over from a fault
    /// and goes. Throws ReplayError when the staged run cannot take the best's place (it then
    /// stays staged, and loadBest still finds it).
    void settleBest(const RunKey& key, std::optional<int> storedBest) const;

    /// The best run of `key` as `store` holds its best time: the staged or the kept run whose
    /// riding time that is (settled first when the store has saved everything), or none. A file
    /// that cannot be read, or a run of another time, is logged and read as none.
    std::optional<Replay> loadBest(const RunKey& key, const platform::ProgressStore& store) const;

  private:
    std::filesystem::path folder_;
};

}  // namespace game
