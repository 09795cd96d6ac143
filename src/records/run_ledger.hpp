#pragma once
// RunLedger: what a run keeps besides its result. When the run's result is stored it adds, in
// the same transaction, the run's time (a new best time for a faster finish from the start) and
// the statistics (the run, how it ended, the metres and seconds ridden); once it is stored, the
// run's replay is kept as the newest run, and as the track's best when it set the best time. A
// run left before its result (a restart, the menu, a reload after a crash) still counts in the
// statistics, and its replay is kept if it had ended.
//
// During a playback it does nothing: the replayed run is not a run of the player's. The builder
// puts it on its object before the recorder, so that it still finds the recorder as both go.

#include <functional>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "progress/best_times.hpp"

namespace game {

class ReplayRecorder;

class RunLedger : public platform::Behaviour<RunLedger> {
  public:
    /// The track the run's time counts for; none: it keeps no best time (the test track).
    std::optional<RunKey> key;
    /// What the ledger asks the scene's run manager: the riding time so far (or up to the
    /// run's ending), how the run first ended ("" while it rides), whether it started at the
    /// level's start.
    std::function<double()> ridingTime;
    std::function<std::string()> firstEnding;
    std::function<bool()> fromStart;
    platform::Ref<ReplayRecorder> recorder;

    void awake() override;
    void fixedUpdate() override;
    void update() override;
    void onDestroy() override;

    /// Metres the bike's frame has covered while the run rode.
    double metres() const { return metres_; }
    /// True once the run's result has been stored with the ledger's keys.
    bool stored() const { return stored_; }

  private:
    void addToResult(platform::ProgressStore::Batch& batch, const std::string& gameOver);
    void keepReplay(const std::string& ending, bool atSceneEnd);

    bool active_ = false;
    bool stored_ = false;
    bool newBest_ = false;
    bool replayKept_ = false;
    double metres_ = 0.0;
    bool havePosition_ = false;
    glm::vec3 lastPosition_{0.0f};
    // The run as it stood at the last frame: the run manager may go before the ledger does.
    double lastRidingTime_ = 0.0;
    std::string lastEnding_;
};

}  // namespace game
