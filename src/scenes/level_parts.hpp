#pragma once
// The pieces a riding scene is assembled from: the world (level_world.cpp: the track, the
// manager, the spawn points, the bikes, the camera) and the HUD (level_hud.cpp: the widgets and
// the touch areas). level_scene.cpp puts them together; only those files include this header.

#include "levels/free_mode_game_manager.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/widgets.hpp"
#include "scenes/level_data.hpp"

namespace game::level_parts {

/// The manager's object and the level's world under it, wired to the manager: the start gate,
/// the spawn points, a bike per garage slot (all inactive) and the follow camera.
FreeModeGameManager& buildWorld(platform::Scene& scene, const LevelData& level);

/// The touch areas the bike reads on a phone, over the riding buttons.
void buildMobileButtons(platform::Scene& scene);

/// The HUD on its canvas (the timer, pause, the riding buttons, the objective, the countdown,
/// the pause menu, the loading panel), wired to `manager`.
void buildHud(platform::Scene& scene, const LevelData& level, FreeModeGameManager& manager);

}  // namespace game::level_parts
