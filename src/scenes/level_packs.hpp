#pragma once
// Level packs: a folder of level files with a small pack file, "pack.json", that names it:
//
//   {"name": "Hill Country", "author": "Sam", "description": "Five rides over the downs.",
//    "date": "2027-02-01", "order": ["hop.json", "skip.json", "jump.json"]}
//
// Every key but "name" may be left out; without "order" the pack holds every level file in the
// folder, by name. The packs are found in the game's data (its own fifteen levels are the first
// pack, and each folder under its levels folder with a pack file is one more) and in the
// player's levels folder (beside the progress store: $XDG_DATA_HOME/stunt-trials/levels/ for the
// default one; each folder under it with a pack file, and the level files lying in it directly as a
// pack of their own, "MY LEVELS", where the editor saves). A pack's proofs lie in its own "proofs"
// folder.
//
// Only the game's own fifteen pay and open levels; a pack's levels are ridden as levels from a
// file ("FileLevel"), keeping their best times and replays by their content.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct LevelPack {
    std::string name;
    std::string author;
    std::string description;
    std::string date;  // YYYY-MM-DD, or empty
    std::filesystem::path folder;
    std::vector<std::filesystem::path> levels;  // in the pack's order
    bool builtIn = false;                       // the game's own fifteen
};

/// The pack file's name in a pack's folder.
inline constexpr const char* kPackFile = "pack.json";

/// The pack in `folder`, from its pack file; throws platform::SceneDataError naming the file and
/// the JSON path of a fault (a missing name, a level in "order" that is not in the folder, a
/// name that reaches outside it).
LevelPack readLevelPack(const std::filesystem::path& folder);

/// The player's levels folder: "levels" beside the progress store (for the default store
/// $XDG_DATA_HOME/stunt-trials/levels), as the replays lie beside it.
std::filesystem::path playerLevelsFolder();

/// Every pack there is, the game's own first, then the game's other packs and the player's by
/// folder name, and last the player's loose levels (when there are any). A pack whose file does
/// not read is left out, with a warning in the log.
std::vector<LevelPack> findLevelPacks();

/// The level after `file` in the pack that holds it, if any.
std::optional<std::filesystem::path> nextInPack(const std::filesystem::path& file);

/// Where a level's proof lies: in its folder's "proofs" when it has one or is a pack, otherwise
/// in "proofs" beside the folder (data/proofs/level07.input for data/levels/level07.json).
std::filesystem::path proofFileOf(const std::filesystem::path& level);

}  // namespace game
