/*
 * Runs the game as a child process and returns its exit code with everything it printed. The
 * executable's path comes from an environment variable, and both output streams go to the log
 * file, which is read back once the game has ended. The call blocks until then.
 */
#include "desktop/game_process.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

namespace testing_support {

GameRun runGame(const std::vector<std::string>& args, const std::filesystem::path& logFile,
                const std::vector<std::string>& unset) {
    const char* game = std::getenv("STUNT_TRIALS_GAME");
    if (!game) return {-1, "STUNT_TRIALS_GAME is not set"};
    std::vector<std::string> argvText{game};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers refer into argvText, which must not change until the game has been started.
    for (auto& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // The added "=" makes the whole name match, so unsetting "HOME" keeps "HOMEPAGE".
        const bool drop = std::any_of(unset.begin(), unset.end(), [&](const std::string& u) {
            return entry.rfind(u + "=", 0) == 0;
        });
        if (!drop) envText.push_back(entry);
    }
    std::vector<char*> env;
    for (auto& e : envText) env.push_back(e.data());
    env.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // Sharing one open file keeps the two streams from overwriting each other.
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, game, &files, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) return {-1, "cannot start the game"};
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(logFile);
    std::stringstream text;
    text << in.rdbuf();
    // A game ended by a signal gives 128 plus its number, so signal 11 gives 139.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), text.str()};
}

}  // namespace testing_support
