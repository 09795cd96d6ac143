/*
 * Keeps two lines of text on the loading panel in step with the level selection. Every enable and
 * update works out which level is loading, with 0 for none, and compares it with the number
 * already shown. Only a change rewrites the texts, so the level's data file isn't read again on
 * each frame.
 */
#include "scenes/loading_caption.hpp"

#include <array>

#include "menus/level_selection.hpp"
#include "platform/base/log.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/widgets.hpp"
#include "scenes/level_data.hpp"
#include "scenes/ui_builder.hpp"

namespace game {

namespace {

const std::array<std::string, 8> kTips{
    "TIP: Lean back before a jump to land on the rear wheel first.",
    "TIP: Ease off the throttle at the top of a climb, or the bike flips over.",
    "TIP: Lean forward on steep climbs to keep the front wheel down.",
    "TIP: Checkpoints save your place: a crash after one starts you from there.",
    "TIP: A fast finish earns more than a safe one. But a crash earns nothing.",
    "TIP: Brake before the edge of a drop, not on it.",
    "TIP: Keep an eye on the clock: the level ends when it runs out.",
    "TIP: Better bikes in the garage climb harder and jump further.",
};

/// The title of level `number` as its data file gives it; blank when the file cannot be read
/// (the load that follows shows why).
std::string levelTitle(int number) {
    try {
        return loadLevelData(number).title;
    } catch (const std::exception& e) {
        platform::log::warn("Menu", "no title for level {} on the loading panel: {}", number,
                            e.what());
        return {};
    }
}

}  // namespace

const std::string& ridingTip(int number) {
    const auto count = static_cast<int>(kTips.size());
    // The second modulo keeps the index in range for zero and negative numbers, since % keeps the
    // sign in C++: with eight tips, 1 and 9 give index 0, while 0 goes through -1 and 7 to index
    // 7.
    const int index = ((number - 1) % count + count) % count;
    return kTips[static_cast<std::size_t>(index)];
}

void LoadingCaption::onEnable() {
    refresh();
}

void LoadingCaption::update() {
    refresh();
}

void LoadingCaption::refresh() {
    auto* screen = levels.get();
    // Only a level chosen on the level selection is loading; its back button leaves it blank.
    const bool levelLoading = screen && screen->gameObject().activeInHierarchy() && !screen->check;
    const int level = levelLoading ? screen->levelNum : 0;
    if (level == shownLevel_) return;
    // Stored before the title is read, so a file that fails to load is tried and logged once, not
    // on every update.
    shownLevel_ = level;
    // Level 0 has to be blanked here, because ridingTip would answer it with the last tip.
    if (auto* name = levelName.get()) name->text = level > 0 ? levelTitle(level) : std::string{};
    if (auto* line = tip.get()) line->text = level > 0 ? ridingTip(level) : std::string{};
}

void addLoadingCaption(platform::Scene& scene, platform::GameObject& panel,
                       Levelselection& levels) {
    auto& name = ui::label(scene, &panel, "LoadingLevelName",
                           {.offset = {0, -120}, .size = {1000, 60}}, "", 44.0f);
    auto& tip =
        ui::label(scene, &panel, "LoadingTip", {.offset = {0, 120}, .size = {1100, 40}}, "", 24.0f);
    tip.color = {0.78f, 0.8f, 0.86f, 1.0f};
    // Should the component be enabled before its refs are set, refresh finds no screen, gets level
    // 0, which equals the initial shownLevel_, and returns.
    auto& caption = panel.addComponent<LoadingCaption>();
    caption.levels = levels;
    caption.levelName = name;
    caption.tip = tip;
}

}  // namespace game
