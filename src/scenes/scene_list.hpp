#pragma once
// The build list: every scene the game can load, in build order.

#include "platform/core/scene_manager.hpp"

namespace game {

/// Registers the splash (position 0), "Mainmenu", "Level1".."Level15", "Game Over".
void registerScenes(platform::SceneManager& scenes);

}  // namespace game
