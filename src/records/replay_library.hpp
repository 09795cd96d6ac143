#pragma once
// Where the replays live: a "replays" folder beside the progress store (for the default store,
// $XDG_DATA_HOME/stunt-trials/replays/). It keeps the last few runs ("last-1.replay" is the
// newest) and the best run of each track ("best-level03.replay", "best-course02.replay", and for
// a level from a file of its own "best-file-" and its content's fingerprint), which also carries
// the poses a ghost is drawn from.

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

    /// Keeps `replay` as the newest run; the oldest of kKeptRuns goes. Throws ReplayError.
    void keepRun(const Replay& replay) const;
    /// Keeps `replay` as the best of `key`, in place of the one before. Throws ReplayError.
    void keepBest(const RunKey& key, const Replay& replay) const;
    /// The best run of `key`, when there is one that this game can read; a file that cannot be
    /// read is logged and read as none.
    std::optional<Replay> loadBest(const RunKey& key) const;

  private:
    std::filesystem::path folder_;
};

}  // namespace game
