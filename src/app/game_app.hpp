#pragma once
// The game's process: parses the command line, then plays or runs a store command.

#include "platform/backend/desktop.hpp"

namespace game {

/// The whole program; returns the exit status. `openDesktop` opens the window (the executable
/// passes platform::backend::openDesktop); without one every run is headless.
int runGame(int argc, const char* const* argv,
            platform::backend::DesktopOpener openDesktop = nullptr);

}  // namespace game
