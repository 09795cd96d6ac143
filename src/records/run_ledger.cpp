/*
 * Follows one run from the scene's waking to its end and books its distance, time, ending and
 * replay. Fixed steps add up the metres, and each frame saves the latest riding time and ending. A
 * run that reaches its result goes through the two hooks, addToResult and then keepReplay; one cut
 * short is booked in onDestroy from the saved values. During a playback no hook is set and nothing
 * is counted.
 */
#include "records/run_ledger.hpp"

#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/run_result.hpp"
#include "progress/statistics.hpp"
#include "records/replay_library.hpp"
#include "records/replay_player.hpp"
#include "records/replay_recorder.hpp"
#include "riding/motorcycle_controller.hpp"

namespace game {

using platform::engine;

void RunLedger::awake() {
    if (ReplayPlayer::current()) return;
    active_ = true;
    // The hooks hold a Ref and test it on each call, so one called after this component is gone
    // does nothing.
    platform::Ref<RunLedger> self(*this);
    setRunResultHooks({
        .addToResult =
            [self](platform::ProgressStore::Batch& b, const std::string& gameOver) {
                if (RunLedger* l = self.get()) l->addToResult(b, gameOver);
            },
        .afterStored =
            [self](const std::string& gameOver) {
                if (RunLedger* l = self.get()) l->keepReplay(gameOver, false);
            },
        .owner = this,
    });
}

void RunLedger::fixedUpdate() {
    if (!active_ || (firstEnding && !firstEnding().empty())) return;
    const Motorcycle_Controller* bike = Motorcycle_Controller::instance.get();
    const platform::RigidBody* frame = bike ? bike->body.get() : nullptr;
    if (!frame || !bike->isControllable) return;
    const glm::vec3 at = frame->transform().position();
    // The first position only sets the starting point. After that each step adds the straight line
    // from the last one: (0, 0, 0) to (3, 4, 0) adds 5.
    if (havePosition_) metres_ += glm::length(at - lastPosition_);
    lastPosition_ = at;
    havePosition_ = true;
}

void RunLedger::update() {
    if (!active_) return;
    if (ridingTime) lastRidingTime_ = ridingTime();
    if (firstEnding) lastEnding_ = firstEnding();
}

void RunLedger::addToResult(platform::ProgressStore::Batch& batch, const std::string& gameOver) {
    // A run ends once: a second ending of the same run (its time ran out during the finish's
    // wait) stores its result, but adds nothing more.
    if (stored_) return;
    // Set before the statistics are added, and also read by onDestroy, which would otherwise count
    // the run twice.
    stored_ = true;
    const auto& store = engine().store();
    const double seconds = ridingTime ? ridingTime() : 0.0;
    const bool finished = gameOver == gameover::kLevelComplete && fromStart && fromStart();
    addRunStats(store, batch, {.metres = metres_, .seconds = seconds, .ending = gameOver});
    if (key) {
        // keepReplay reads newBest_ to decide on the ghost and the best replay, so this has to run
        // before it.
        newBest_ = addRunTime(store, batch, *key, seconds, finished);
    } else {
        // Without a key no time is ranked; the zeros replace what an earlier run left in the
        // store.
        batch.setInt(keys::kLastRidingTime, 0);
        batch.setInt(keys::kLastRunNewBest, 0);
    }
}

void RunLedger::keepReplay(const std::string& ending, bool atSceneEnd) {
    ReplayRecorder* r = recorder.get();
    if (replayKept_ || !r || !r->recording()) return;
    replayKept_ = true;
    const bool finished = ending == gameover::kLevelComplete && fromStart && fromStart();
    // At the scene's end the time comes from the last update, as what ridingTime reads may already
    // be gone.
    const double seconds = atSceneEnd ? lastRidingTime_ : (ridingTime ? ridingTime() : 0.0);
    const int hundredths = finished ? hundredthsOf(seconds) : 0;
    const Replay replay = r->finish(ending, hundredths, newBest_, atSceneEnd);
    const ReplayLibrary library = ReplayLibrary::beside(engine().store());
    try {
        library.keepRun(replay);
        if (newBest_ && key) library.keepBest(*key, replay);
    } catch (const ReplayError& e) {
        platform::log::warn("Replay", "The run's replay is not kept: {}", e.what());
    }
}

void RunLedger::onDestroy() {
    clearRunResultHooks(this);
    if (!active_ || stored_) return;
    // Left before its result: it still counts, and if it had ended, its replay is kept.
    const std::string ending = lastEnding_;
    const double seconds = lastRidingTime_;
    auto& store = engine().store();
    store.transaction([&](platform::ProgressStore::Batch& b) {
        addRunStats(store, b, {.metres = metres_, .seconds = seconds, .ending = ending});
    });
    if (!ending.empty()) keepReplay(ending, true);
}

}  // namespace game
