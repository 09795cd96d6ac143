#pragma once
// --watch: a designer edits a level's file and rides it again at once. While a level scene
// ("Level7") runs, its file (levels/level07.json in the data folder; for "FileLevel", the file
// it rides, as `--level FILE` gives it) is looked at twice a second
// by the clock, however slowly the frames come; when it has changed, the level is opened again
// from its file, from its start (so the edit is ridden), or from the stored checkpoint when the
// designer asks for that. A file that no longer reads shows what is wrong (the level's fault
// screen), and the next save that mends it brings the level back.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace platform {
class Engine;
}

namespace game {

class LevelWatch {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kEvery = std::chrono::milliseconds(500);

    /// `now` tells the time (tests pass a clock of their own); `fromCheckpoint` reopens the
    /// level at the stored checkpoint instead of its start.
    explicit LevelWatch(std::function<Clock::time_point()> now = Clock::now,
                        bool fromCheckpoint = false)
        : now_(std::move(now)), fromCheckpoint_(fromCheckpoint) {}

    /// Call once a frame, after it.
    void poll(platform::Engine& engine);

  private:
    void look(platform::Engine& engine);

    std::function<Clock::time_point()> now_;
    bool fromCheckpoint_ = false;
    std::optional<Clock::time_point> next_;  // when the file is looked at next
    std::string scene_;                      // the level scene watched; empty: none
    std::filesystem::path file_;
    std::optional<std::filesystem::file_time_type> stamp_;
};

/// The level number of a level scene's name ("Level7": 7), 0 for any other scene.
int levelOfScene(const std::string& scene);

}  // namespace game
