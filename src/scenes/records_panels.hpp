#pragma once
// Where the run's records and the settings show on the menus, the results and the riding
// scenes: each builder adds to a screen that exists, in files of their own.
//   main menu:       "SettingsButton", "StatsButton"; "StatsPanel" with "StatsBackButton"
//   level selection: "Level<n>BestText" on each level's button (its best time, in its medal's
//                    colour)
//   results:         "RunTimeText", "RunBestText", "RunMedalText"; "WatchReplayButton"
//   course selection, course results: see course_records.hpp
//   riding scenes:   on the pause menu "PauseSettingsButton", "PauseControlsButton"

#include <optional>
#include <vector>

#include "levels/free_mode_game_manager.hpp"
#include "platform/core/scene.hpp"
#include "progress/best_times.hpp"
#include "progress/medals.hpp"
#include "scenes/level_data.hpp"

namespace game {

namespace menu_parts {
struct MenuObjects;
struct LevelObjects;
}  // namespace menu_parts

/// The medal times of level `number` (none when it gives none, or its file cannot be read).
std::optional<MedalThresholds> levelMedals(int number);
std::optional<MedalThresholds> medalsOf(const LevelData& level);

/// The main menu's settings and statistics: their buttons and panels.
void buildMenuRecords(platform::Scene& scene, menu_parts::MenuObjects& menu);
/// Each level button's best time.
void addLevelBestTimes(platform::Scene& scene, menu_parts::LevelObjects& levels);
/// The results' record of the run and WATCH REPLAY, on the results canvas.
void addResultsRecords(platform::Scene& scene, platform::GameObject& canvas);
/// WATCH REPLAY ("WatchReplayButton") in the results canvas's top left corner.
void addWatchReplay(platform::Scene& scene, platform::GameObject& canvas);
/// The record of the stored run ("RunTimeText", "RunBestText", "RunMedalText") for `key`.
void addRunSummary(platform::Scene& scene, platform::GameObject& canvas, const RunKey& key,
                   const std::optional<MedalThresholds>& medals);
/// A riding scene's settings panel, controls overlay and their pause menu buttons.
void addRideOptions(platform::Scene& scene, FreeModeGameManager& manager);

}  // namespace game
