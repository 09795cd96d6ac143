// The main menu's settings and statistics, and each level button's best time.

#include <string>

#include "platform/core/game_object.hpp"
#include "progress/keys.hpp"
#include "records/record_labels.hpp"
#include "scenes/menu_parts.hpp"
#include "scenes/records_panels.hpp"
#include "scenes/settings_panel.hpp"
#include "scenes/ui_builder.hpp"

namespace game {

using platform::GameObject;
using platform::Ref;
using platform::Scene;
using namespace menu_parts;

namespace {

// Both the button and the panel must exist by now, because the handler holds a Ref to the panel
// and the listener's label is made from the panel's name.
void showsOnClick(platform::Button& button, GameObject& panel) {
    button.onClick.add("show " + panel.name, [p = Ref<GameObject>(panel)] { p->setActive(true); });
}

GameObject& buildStatsPanel(Scene& scene, GameObject& canvas) {
    GameObject& panel = ui::panel(scene, &canvas, "StatsPanel", {.size = {700, 560}}, kDialog);
    auto& stats = panel.addComponent<StatisticsPanel>();
    // Level numbers start at 1 while the list starts at 0, so the medals of level n end up at
    // index n - 1. They are filled in before lines() is called below.
    for (int n = 1; n <= keys::kLevelCount; ++n) stats.levelMedals.push_back(levelMedals(n));
    auto& title = ui::label(scene, &panel, "StatsTitle",
                            {.anchor = {0.5f, 0.0f}, .offset = {0, 45}, .size = {640, 60}},
                            "STATISTICS", 44.0f);
    title.color = kAccent;
    // The number of rows is fixed here, from what lines() returns at build time, and each row
    // starts as an empty text. Rows stand 44 apart, at 105, 149, 193 and so on below the top; the
    // BACK button is centred on 50 above the bottom of a 560 high panel, so extra lines eat into
    // the gap above it.
    const std::size_t count = stats.lines().size();
    for (std::size_t i = 0; i < count; ++i)
        stats.lineTexts.push_back(ui::label(scene, &panel, "StatsLine" + std::to_string(i),
                                            {.anchor = {0.5f, 0.0f},
                                             .offset = {0, 105 + 44 * static_cast<float>(i)},
                                             .size = {640, 40}},
                                            "", 26.0f));
    ui::button(scene, &panel, "StatsBackButton",
               {.anchor = {0.5f, 1.0f}, .offset = {0, -50}, .size = {220, 64}}, "BACK")
        .onClick.add("hide StatsPanel", [p = Ref<GameObject>(panel)] { p->setActive(false); });
    panel.setActive(false);
    return panel;
}

}  // namespace

// Needs the canvas, the main panel and the exit dialog in `menu` already. The panels are created
// before the click handlers are bound, since each handler refers to its panel.
void buildMenuRecords(Scene& scene, MenuObjects& menu) {
    // On the left, above the services' column; they go with the main panel.
    auto& settingsButton =
        ui::button(scene, menu.mainPanel, "SettingsButton",
                   {.anchor = {0.0f, 0.5f}, .offset = {110, -160}, .size = {170, 60}}, "SETTINGS");
    auto& statsButton =
        ui::button(scene, menu.mainPanel, "StatsButton",
                   {.anchor = {0.0f, 0.5f}, .offset = {110, -80}, .size = {170, 60}}, "STATISTICS");
    GameObject& settings = buildSettingsPanel(scene, menu.canvas);
    GameObject& stats = buildStatsPanel(scene, *menu.canvas);
    showsOnClick(settingsButton, settings);
    showsOnClick(statsButton, stats);
    // Escape keeps bringing up the exit dialog: a panel over it steps aside.
    for (GameObject* panel : {&settings, &stats})
        panel->addComponent<StepsAsideFor>().over = *menu.exitDialog;
}

// Takes the level from a button's place in the list: index 0 is level 1, index 4 is level 5. The
// list must therefore be in level order without gaps, or a button shows another level's time. The
// text is a child of the button and is hidden and moved with it.
void addLevelBestTimes(Scene& scene, LevelObjects& levels) {
    for (std::size_t i = 0; i < levels.buttons.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        GameObject& button = levels.buttons[i]->gameObject();
        auto& text =
            ui::label(scene, &button, "Level" + std::to_string(n) + "BestText",
                      {.anchor = {0.5f, 1.0f}, .offset = {0, -16}, .size = {160, 28}}, "", 17.0f);
        auto& label = text.gameObject().addComponent<BestTimeLabel>();
        // The run key and the medals must come from the same n, so that a time is set against its
        // own level's medals.
        label.key = {RunKey::Kind::Level, n};
        label.medals = levelMedals(n);
    }
}

}  // namespace game
