#pragma once
// The built game as a separate process, the way a player or CI starts it: its path comes in
// STUNT_TRIALS_GAME, its output (stdout and stderr together) is kept in a log file.

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct GameRun {
    int exitCode = -1;  // 128 + the signal when it was killed
    std::string log;
};

/// Runs the game with `args` and waits for it; `unset` names environment variables the game
/// must not see.
GameRun runGame(const std::vector<std::string>& args, const std::filesystem::path& logFile,
                const std::vector<std::string>& unset = {});

}  // namespace testing_support
