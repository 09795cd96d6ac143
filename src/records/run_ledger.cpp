#include "records/run_ledger.hpp"

#include <utility>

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
    platform::Ref<RunLedger> self(*this);
    setRunResultHooks({
        .beforeResult =
            [self](const std::string& gameOver) {
                if (RunLedger* l = self.get()) l->prepareResult(gameOver);
            },
        .addToResult =
            [self](platform::ProgressStore::Batch& b, const std::string& gameOver) {
                if (RunLedger* l = self.get()) l->addToResult(b, gameOver);
            },
        .afterStored =
            [self](const std::string&, bool durable) {
                if (RunLedger* l = self.get()) l->afterResult(durable);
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

void RunLedger::prepareResult(const std::string& gameOver) {
    // A run ends once: a second ending of the same run (its time ran out during the finish's
    // wait) stores its result, but adds nothing more.
    if (stored_) return;
    const auto& store = engine().store();
    resultSeconds_ = ridingTime ? ridingTime() : 0.0;
    finishedFromStart_ = gameOver == gameover::kLevelComplete && fromStart && fromStart();
    const int hundredths = finishedFromStart_ ? hundredthsOf(resultSeconds_) : 0;
    newBest_ = key && beatsBest(hundredths, bestTime(store, *key));
    resultReplay_ = finishReplay(gameOver, hundredths, newBest_, false);
    if (!newBest_ || !resultReplay_) return;
    // The ghost goes on disk before the time that names it: a best whose run cannot be written
    // is not raised.
    try {
        ReplayLibrary::beside(store).stageBest(*key, *resultReplay_);
    } catch (const ReplayError& e) {
        newBest_ = false;
        notKept(e);
    }
}

void RunLedger::addToResult(platform::ProgressStore::Batch& batch, const std::string& gameOver) {
    if (stored_) return;
    stored_ = true;
    const auto& store = engine().store();
    addRunStats(store, batch, {.metres = metres_, .seconds = resultSeconds_, .ending = gameOver});
    if (key) {
        addRunTime(store, batch, *key, resultSeconds_, finishedFromStart_, newBest_);
    } else {
        batch.setInt(keys::kLastRidingTime, 0);
        batch.setInt(keys::kLastRunNewBest, 0);
    }
}

void RunLedger::afterResult(bool durable) {
    std::optional<Replay> replay = std::exchange(resultReplay_, std::nullopt);
    if (!replay) return;
    const ReplayLibrary library = ReplayLibrary::beside(engine().store());
    // Until the time is on disk the staged run stays staged: the ghost loader settles it later.
    if (newBest_ && key && durable) {
        try {
            library.settleBest(*key, bestTime(engine().store(), *key));
        } catch (const ReplayError& e) {
            platform::log::warn("Replay", "The best run stays staged: {}", e.what());
        }
    }
    keepAsNewest(*replay);
}

std::optional<Replay> RunLedger::finishReplay(const std::string& ending, int hundredths,
                                              bool withGhost, bool atSceneEnd) {
    ReplayRecorder* r = recorder.get();
    if (replayKept_ || !r || !r->recording()) return std::nullopt;
    replayKept_ = true;
    // A session that saves no progress (the level tools' rides) keeps no replay either: its
    // files beside the store would be a trace of a run the store never heard of.
    if (!engine().store().canSave()) return std::nullopt;
    return r->finish(ending, hundredths, withGhost, atSceneEnd);
}

void RunLedger::keepAsNewest(const Replay& replay) {
    try {
        ReplayLibrary::beside(engine().store()).keepRun(replay);
    } catch (const ReplayError& e) {
        notKept(e);
    }
}

void RunLedger::notKept(const ReplayError& e) {
    platform::log::warn("Replay", "The run's replay is not kept: {}", e.what());
    engine().app().notSaved("Replays", e.reason, "this session's runs are not kept to watch");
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
    if (ending.empty()) return;
    const bool finished = ending == gameover::kLevelComplete && fromStart && fromStart();
    const int hundredths = finished ? hundredthsOf(seconds) : 0;
    if (std::optional<Replay> replay = finishReplay(ending, hundredths, false, true))
        keepAsNewest(*replay);
}

}  // namespace game
