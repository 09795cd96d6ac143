#pragma once
// Where things stand on a level's track, checked: a level whose file reads well can still be
// broken by where it puts things, and every tool would call it fine until a ride fails at an
// unrelated x. Refused, each with the JSON path of what it is about:
//   - an obstacle floating over the ground under it (a crate at y = 6, a log lifted 3 m), one
//     standing in a gap (unless it rests on the world's floor at the bottom of the pit), one on
//     the track before it begins or past the finish; a bridge whose end hangs over a gap;
//   - a spawn pose or a checkpoint in a gap, before the track or past the finish, or out of
//     order along the track (the start, then checkpoint 1, then 2).
// The level loader, `level check` and the editor all ask the same question here.

#include <string>
#include <vector>

#include "scenes/level_data.hpp"

namespace game {

/// One thing placed where it breaks the level: its JSON path ("/obstacles/3") and what is wrong.
struct PlacementFault {
    std::string path;
    std::string what;
};

/// Every placement fault of `level`, in file order (obstacles, spawn poses, checkpoints); none
/// for a level whose things all stand where a ride can meet them.
std::vector<PlacementFault> placementFaults(const LevelData& level);

/// The gaps of a track: from and to x, and the index of the segment that is the gap.
struct TrackGap {
    float from = 0.0f;
    float to = 0.0f;
    int segment = 0;
};
std::vector<TrackGap> trackGaps(const TrackDef& track);

}  // namespace game
