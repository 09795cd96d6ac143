#pragma once
// The game's process: parses the command line, then plays or runs a store command.

namespace game {

/// The whole program; returns the exit status.
int runGame(int argc, const char* const* argv);

}  // namespace game
