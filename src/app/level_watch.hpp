#pragma once
// --watch: a designer edits a level's file and rides it again at once. While a level scene
// ("Level7") runs, its file (levels/level07.json in the data folder) is looked at twice a second;
// when it has changed, the level is opened again from its file, from the stored checkpoint. A
// file that no longer reads shows what is wrong (the level's fault screen), and the next save
// that mends it brings the level back.

#include <filesystem>
#include <optional>
#include <string>

namespace platform {
class Engine;
}

namespace game {

class LevelWatch {
  public:
    /// Call once a frame, after it.
    void poll(platform::Engine& engine);

  private:
    static constexpr int kEveryFrames = 30;
    int frames_ = 0;
    std::string scene_;  // the level scene watched; empty: none
    std::filesystem::path file_;
    std::optional<std::filesystem::file_time_type> stamp_;
};

/// The level number of a level scene's name ("Level7": 7), 0 for any other scene.
int levelOfScene(const std::string& scene);

}  // namespace game
