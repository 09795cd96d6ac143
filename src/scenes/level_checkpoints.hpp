#pragma once
// The checkpoints of a level scene: the volumes that store "CheckPoint", their markers on the
// track and on the screen, and the arrows that point the way.

#include "platform/core/scene.hpp"
#include "scenes/level_data.hpp"

namespace game {

/// Adds the checkpoints of `level` to its scene (nothing for a level without any). Call it after
/// the camera exists: the arrows ride in front of it.
void buildLevelCheckpoints(platform::Scene& scene, const LevelData& level);

}  // namespace game
