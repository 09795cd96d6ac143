#pragma once
// What a riding scene keeps of its run: the ledger (best time, statistics, with the result), the
// replay recorder, and the ghost of the level's best run when the player rides from the start
// with the ghost on.

#include <cstdint>
#include <optional>
#include <string>

#include "levels/free_mode_game_manager.hpp"
#include "platform/core/scene.hpp"
#include "scenes/level_data.hpp"

namespace game {

/// Adds the run's records to a riding scene, wired to its manager. Call it once the world and
/// the HUD are built.
void addRunRecords(platform::Scene& scene, const LevelData& level, FreeModeGameManager& manager);

/// The fingerprint of the data a riding scene rides on: its level file and the bikes'; none for
/// a scene that is not a riding scene.
std::optional<std::uint64_t> ridingSceneFingerprint(const std::string& scene);

}  // namespace game
