#pragma once
// RunLedger: what a run keeps besides its result. When the run's result is stored it adds, in
// the same transaction, the run's time (a new best time for a faster finish from the start) and
// the statistics (the run, how it ended, the metres and seconds ridden); the run's replay is kept
// as the newest run, and as the track's best when it set the best time. A run left before its
// result (a restart, the menu, a reload after a crash) still counts in the statistics, and its
// replay is kept if it had ended.
//
// The best time and its ghost agree after any fault: a new best run is staged before the result
// is stored, and a best whose run cannot be written is not raised (ReplayLibrary). A replay that
// cannot be written is told to the player once, as progress that cannot be saved is. A session
// whose store never saves (the level tools) keeps no replay at all.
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
#include "records/replay.hpp"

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
    void prepareResult(const std::string& gameOver);
    void addToResult(platform::ProgressStore::Batch& batch, const std::string& gameOver);
    void afterResult(bool durable);
    /// Ends the recording once; none during a session that keeps no files.
    std::optional<Replay> finishReplay(const std::string& ending, int hundredths, bool withGhost,
                                       bool atSceneEnd);
    void keepAsNewest(const Replay& replay);
    void notKept(const ReplayError& e);

    bool active_ = false;
    bool stored_ = false;
    bool newBest_ = false;
    bool replayKept_ = false;
    // The ending being stored, as prepareResult found it.
    double resultSeconds_ = 0.0;
    bool finishedFromStart_ = false;
    std::optional<Replay> resultReplay_;
    double metres_ = 0.0;
    bool havePosition_ = false;
    glm::vec3 lastPosition_{0.0f};
    // The run as it stood at the last frame: the run manager may go before the ledger does.
    double lastRidingTime_ = 0.0;
    std::string lastEnding_;
};

}  // namespace game
