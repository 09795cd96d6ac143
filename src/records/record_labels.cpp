/*
 * Fills menu texts from the progress store: one track's best time, and a panel of totals with
 * counts of best times and medals. The texts are written when their object is enabled, not every
 * frame, so a change in the store shows at the next enabling. The panel first builds its lines as
 * plain strings, then pairs them by position with the text widgets.
 */
#include "records/record_labels.hpp"

#include <fmt/format.h>

#include "platform/core/engine.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/statistics.hpp"

namespace game {

using platform::engine;

glm::vec4 BestTimeLabel::colorOf(Medal medal) {
    switch (medal) {
        case Medal::Gold:
            return {1.0f, 0.84f, 0.25f, 1.0f};
        case Medal::Silver:
            return {0.78f, 0.82f, 0.88f, 1.0f};
        case Medal::Bronze:
            return {0.85f, 0.55f, 0.3f, 1.0f};
        case Medal::None:
            break;
    }
    return {1.0f, 1.0f, 1.0f, 1.0f};
}

void BestTimeLabel::onEnable() {
    platform::Text* t = gameObject().getComponent<platform::Text>();
    if (!t) return;
    // Without a stored time or without thresholds the medal stays None, so a best on a track that
    // has no medals still shows, in white.
    const auto best = bestTime(engine().store(), key);
    const Medal medal = best && medals ? medalFor(*best, *medals) : Medal::None;
    // The medal by name as well as by colour: silver is hard to tell from white on its own.
    t->text = best ? formatTime(*best) : "";
    if (best && medal != Medal::None) t->text += std::string(" ") + medalName(medal);
    t->color = colorOf(medal);
}

std::vector<std::string> StatisticsPanel::lines() const {
    const auto& store = engine().store();
    const Statistics s = readStatistics(store);
    int bests = 0, gold = 0, silver = 0, bronze = 0;
    for (std::size_t i = 0; i < levelMedals.size(); ++i) {
        // Entry 0 is level 1. A level with a best but no thresholds adds to the bests and to no
        // medal count.
        const auto best = bestTime(store, {RunKey::Kind::Level, static_cast<int>(i) + 1});
        if (!best) continue;
        ++bests;
        if (!levelMedals[i]) continue;
        const Medal m = medalFor(*best, *levelMedals[i]);
        gold += m == Medal::Gold;
        silver += m == Medal::Silver;
        bronze += m == Medal::Bronze;
    }
    return {fmt::format("RUNS  {}", s.runs),
            fmt::format("FINISHES  {}", s.finishes),
            fmt::format("CRASHES  {}", s.crashes),
            fmt::format("TIME UPS  {}", s.timeUps),
            "DISTANCE RIDDEN  " + formatDistance(s.metres),
            "TIME RIDDEN  " + formatDuration(s.hundredths),
            fmt::format("BEST TIMES  {} OF {}", bests, levelMedals.size()),
            fmt::format("MEDALS  {} GOLD  {} SILVER  {} BRONZE", gold, silver, bronze)};
}

void StatisticsPanel::onEnable() {
    const std::vector<std::string> text = lines();
    // The shorter list sets the end: with 8 lines and 6 texts the last two lines are dropped. An
    // unset text is skipped.
    for (std::size_t i = 0; i < text.size() && i < lineTexts.size(); ++i)
        if (platform::Text* t = lineTexts[i].get()) t->text = text[i];
}

// This only hides: when the other object closes, nothing here shows this one again.
void StepsAsideFor::update() {
    if (const platform::GameObject* o = over.get(); o && o->activeInHierarchy())
        gameObject().setActive(false);
}

}  // namespace game
