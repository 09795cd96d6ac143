#pragma once
// The builder of the numbered level scenes "Level1" to "Level15".

#include "platform/core/scene.hpp"

namespace game {

/// Fills `scene` with level `number`: its manager, panels, spawn poses and vehicles.
void buildLevelScene(platform::Scene& scene, int number);

}  // namespace game
