// The results' record of the run (its time, a new best or the best to beat, the medal and the
// next one) and WATCH REPLAY, over the result panels without touching them.

#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/keys.hpp"
#include "records/run_summary.hpp"
#include "scenes/level_data.hpp"
#include "scenes/level_fingerprint.hpp"
#include "scenes/records_panels.hpp"
#include "scenes/ui_builder.hpp"

namespace game {

using platform::GameObject;
using platform::Ref;
using platform::Scene;

namespace {
const glm::vec4 kGold{1.0f, 0.84f, 0.25f, 1.0f};
}

std::optional<MedalThresholds> medalsOf(const LevelData& level) {
    if (!level.medals) return std::nullopt;
    return MedalThresholds{level.medals->gold, level.medals->silver, level.medals->bronze};
}

std::optional<MedalThresholds> levelMedals(int number) {
    if (number < 1 || number > keys::kLevelCount) return std::nullopt;
    try {
        return medalsOf(loadLevelData(number));
    } catch (const std::exception&) {
        return std::nullopt;  // the level's own scene says what is wrong with its file
    }
}

void addRunSummary(Scene& scene, GameObject& canvas, const RunKey& key,
                   const std::optional<MedalThresholds>& medals) {
    GameObject& holder = scene.createObject("RunSummary", &canvas);
    auto& summary = holder.addComponent<RunSummary>();
    summary.key = key;
    summary.medals = medals;
    auto line = [&](const char* name, float y, float size) {
        return Ref<platform::Text>(
            ui::label(scene, &holder, name, {.offset = {0, y}, .size = {680, 44}}, "", size));
    };
    // Under the panel's figures, above its buttons.
    summary.timeText = line("RunTimeText", 42, 30.0f);
    summary.bestText = line("RunBestText", 76, 30.0f);
    summary.bestText->color = kGold;
    summary.medalText = line("RunMedalText", 108, 24.0f);
}

void addWatchReplay(Scene& scene, GameObject& canvas) {
    // Top left: clear of the panels' buttons below and of the banner in the top right corner.
    auto& watch = ui::button(scene, &canvas, "WatchReplayButton",
                             {.anchor = {0.0f, 0.0f}, .offset = {150, 40}, .size = {250, 60}},
                             "WATCH REPLAY");
    auto& replay = watch.gameObject().addComponent<WatchReplay>();
    watch.onClick.add(Ref<WatchReplay>(replay), "watch", &WatchReplay::watch);
}

void addResultsRecords(Scene& scene, GameObject& canvas) {
    const auto& store = platform::engine().store();
    if (store.getInt(keys::kFileRun) == 1) {
        // A level from a file: its records by its content, its medals from its file.
        try {
            const LevelData level = loadLevelPath(store.getString(keys::kLevelFile));
            addRunSummary(scene, canvas, RunKey::ofFile(levelFingerprint(level)), medalsOf(level));
        } catch (const std::exception& e) {
            platform::log::warn("Menu", "no record of the run on the results: {}", e.what());
        }
    } else {
        const int level = store.getInt(keys::kLevel);
        addRunSummary(scene, canvas, {RunKey::Kind::Level, level}, levelMedals(level));
    }
    addWatchReplay(scene, canvas);
}

}  // namespace game
