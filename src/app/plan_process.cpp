#include "app/plan_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/log.hpp"

extern char** environ;

namespace game {

namespace {

class PlanProcess final : public PlanJob {
  public:
    PlanProcess(pid_t pid, std::filesystem::path output) : pid_(pid), output_(std::move(output)) {}
    ~PlanProcess() override {
        if (pid_ > 0) {
            // The editor left before the planner was done: it is stopped, not left behind.
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        std::error_code ec;
        std::filesystem::remove(output_, ec);
    }

    std::optional<std::string> ended() override {
        if (pid_ > 0) {
            int status = 0;
            const pid_t done = ::waitpid(pid_, &status, WNOHANG);
            if (done == 0) return std::nullopt;
            pid_ = -1;
            proven_ = done > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            said_ = lastLine();
        }
        return said_;
    }
    bool proven() const override { return proven_; }

  private:
    /// The planner's last word that says how it went.
    std::string lastLine() const {
        std::ifstream in(output_);
        std::string line, last = "the planner said nothing";
        while (std::getline(in, line))
            if (line.starts_with("Proof written") || line.starts_with("No ride found") ||
                line.starts_with("Bad level file"))
                last = line;
        return last;
    }

    pid_t pid_;
    std::filesystem::path output_;
    bool proven_ = false;
    std::string said_;
};

std::unique_ptr<PlanJob> spawnPlanner(const std::filesystem::path& level) {
#ifdef __EMSCRIPTEN__
    // A page starts no processes: the editor says the planner cannot run here.
    (void)level;
    return nullptr;
#else
    std::string pattern =
        (std::filesystem::temp_directory_path() / "stunt-trials-plan-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return nullptr;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fd, STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fd);
    // Two rides at once: the same proof as any number gives, and the editor's own frames and
    // the window's drawing keep cores of their own beside it.
    std::vector<std::string> args = {"stunt-trials", "level",  "plan",
                                     level.string(), "--jobs", "2"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int failed =
        ::posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fd);
    if (failed) {
        platform::log::warn("App", "The planner did not start for {}", level.string());
        std::filesystem::remove(pattern);
        return nullptr;
    }
    platform::log::info("App", "Planning {} (process {})", level.string(), pid);
    return std::make_unique<PlanProcess>(pid, pattern);
#endif
}

}  // namespace

void usePlanProcesses() {
    setPlanJobStarter(spawnPlanner);
}

}  // namespace game
