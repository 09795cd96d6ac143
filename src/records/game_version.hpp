#pragma once
// The game's version, as replays are stamped with it: a replay plays back only in the version
// that recorded it, since a change to the riding or the levels rides the same input differently.
// Raise it with every release that changes how the game rides.

namespace game {

inline constexpr const char* kGameVersion = "1.1.0";

}  // namespace game
