#pragma once
// What a riding scene keeps of its run: the ledger (best time, statistics, with the result), the
// replay recorder, and the ghost of the level's best run when the player rides from the start
// with the ghost on.

#include <cstdint>
#include <optional>
#include <string>

#include "levels/free_mode_game_manager.hpp"
#include "platform/core/scene.hpp"
#include "records/ride_data.hpp"
#include "scenes/level_data.hpp"

namespace game {

/// Adds the run's records to a riding scene, wired to its manager. Call it once the world and
/// the HUD are built.
void addRunRecords(platform::Scene& scene, const LevelData& level, FreeModeGameManager& manager);

/// The fingerprints of the data a riding scene rides on: its level and the bikes'; none for a
/// scene that is not a riding scene, or whose level file does not read. `levelFile`: the level
/// a "FileLevel" scene rides.
std::optional<RideFingerprints> ridingSceneFingerprint(const std::string& scene,
                                                       const std::string& levelFile);

}  // namespace game
