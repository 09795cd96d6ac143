#pragma once
// A level's fingerprint: a hash of what its file says once read, of everything that shapes a
// ride on it (the track, what stands on it, the poses and gates, the time limit, its look), and
// nothing that does not (its title, author, description and medal times). A re-indented file, a
// new title or new medal times keep the fingerprint, so its best time, replays and ghost stay
// its own; a moved crate makes it another level. Hashed as fixed-width values, so the same level
// has the same fingerprint on every machine.

#include <cstdint>

#include "scenes/level_data.hpp"

namespace game {

std::uint64_t levelFingerprint(const LevelData& level);

}  // namespace game
