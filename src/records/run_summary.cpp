/*
 * Fills the results screen from the last run's stored records. RunSummary::linesFor turns the
 * stored time, the best time and the medal times into three strings, which start writes out once.
 * WatchReplay::start shows or hides its own object; watch then loads the same replay file and
 * hands it to ReplayPlayer.
 */
#include "records/run_summary.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/keys.hpp"
#include "progress/run_result.hpp"
#include "progress/scene_names.hpp"
#include "records/replay_library.hpp"
#include "records/replay_player.hpp"

namespace game {

using platform::engine;

std::vector<std::string> RunSummary::linesFor(const platform::ProgressStore& store,
                                              const RunKey& key,
                                              const std::optional<MedalThresholds>& medals) {
    const int time = store.getInt(keys::kLastRidingTime);
    const auto best = bestTime(store, key);
    // The order is fixed, since start pairs lines and texts by index: time, best, medal. A line
    // left empty hides its text.
    std::vector<std::string> lines(3);
    if (time <= 0) {  // no finish from the start: the time to beat, if there is one
        if (best) lines[1] = "BEST " + formatTime(*best);
        return lines;
    }
    lines[0] = "TIME " + formatTime(time);
    if (store.getInt(keys::kLastRunNewBest) == 1)
        lines[1] = "NEW BEST!";
    else if (best)
        lines[1] = "BEST " + formatTime(*best);
    if (medals) {
        const Medal won = medalFor(time, *medals);
        std::string line = won == Medal::None ? "NO MEDAL" : std::string(medalName(won)) + " MEDAL";
        // The gap is dereferenced unchecked, so gapToNextMedal must hold a value whenever
        // nextMedal does.
        if (const auto next = nextMedal(won))
            line += "  " + formatTime(*gapToNextMedal(time, *medals)) + " TO " + medalName(*next);
        lines[2] = line;
    }
    return lines;
}

void RunSummary::start() {
    const std::vector<std::string> lines = linesFor(engine().store(), key, medals);
    const platform::Ref<platform::Text>* texts[] = {&timeText, &bestText, &medalText};
    for (std::size_t i = 0; i < 3; ++i)
        if (platform::Text* t = texts[i]->get()) {
            t->text = lines[i];
            t->gameObject().setActive(!lines[i].empty());
        }
}

void WatchReplay::start() {
    // A skipped course was not ridden to its result; and its results, opened again after the
    // playback, would pass the skip on once more.
    const auto& store = engine().store();
    const bool ridden = store.getString(keys::kGameOver) != gameover::kLevelSkipped;
    // With an error code, exists answers false on a failed lookup instead of throwing, which hides
    // the button.
    std::error_code ec;
    const auto file = ReplayLibrary::beside(store).lastRun();
    gameObject().setActive(ridden && std::filesystem::exists(file, ec));
}

void WatchReplay::watch() {
    const auto file = ReplayLibrary::beside(engine().store()).lastRun();
    try {
        // The replay is loaded before ReplayPlayer::start is entered, so a ReplayError from
        // loading starts no playback and leaves only the notice.
        ReplayPlayer::start(engine(), Replay::load(file),
                            {.quit = false, .scene = scenes::kGameOver});
    } catch (const ReplayError& e) {
        engine().app().notify(std::string("Cannot play the replay: ") + e.what(), 6.0);
    }
}

}  // namespace game
