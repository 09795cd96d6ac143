#pragma once
// The store commands of the command line: "store dump", "store set-int", "store set-text".
//
// A dump only looks: it opens the file read-only and never creates, changes or moves anything,
// so a damaged file stays as it was found. A set is a save like the game's own (a damaged file
// is set aside and replaced); it exits non-zero unless the value is on disk.

#include <filesystem>

#include "app/command_line.hpp"

namespace game {

/// Runs the store command of `o` on the store at `path`; returns the exit status: 0 on success,
/// 1 when the file cannot be read, is damaged, or the value could not be saved. Throws
/// std::runtime_error (with the reason) when no store can be had at `path`.
int runStoreCommand(const GameOptions& o, const std::filesystem::path& path);

}  // namespace game
