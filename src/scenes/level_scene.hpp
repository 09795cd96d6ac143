#pragma once
// The builder of the numbered level scenes "Level1" to "Level15".

#include <string>

#include "platform/core/scene.hpp"

namespace game {

/// Fills `scene` with level `number`: its manager, panels, spawn poses, terrain and bikes.
void buildLevelScene(platform::Scene& scene, int number);
/// The same for the level file the store's "LevelFile" names ("FileLevel"): a level of no slot,
/// which pays nothing and keeps its records by its content.
void buildFileLevelScene(platform::Scene& scene);
/// The same for a level file of its own (the test track).
void buildRidingScene(platform::Scene& scene, const std::string& levelFile);

}  // namespace game
