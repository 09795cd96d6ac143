#pragma once
// The settings the game runs with now, and the file they are saved to: one for the process. The
// game opens the file once at launch; the settings screen changes what is in effect at once (the
// sound, the bindings, the window) and saves only when the player says so.

#include <filesystem>
#include <string>

#include "settings/player_settings.hpp"

namespace platform {
class Engine;
}

namespace game {

class SettingsService {
  public:
    static SettingsService& get();

    /// Reads `file`: its settings, or the defaults when there is none or it cannot be read.
    void open(std::filesystem::path file);
    /// The defaults, and no file to save to (a new engine in a test).
    void reset();

    const PlayerSettings& current() const { return current_; }
    /// Puts `settings` into effect in the open engine at once, without saving them.
    void apply(const PlayerSettings& settings);
    /// Writes the settings in effect to the file; false (logged) when there is no file or it
    /// cannot be written.
    bool save();

    const std::filesystem::path& file() const { return file_; }
    /// Why the file was not used at launch; empty when it was (or there was none).
    const std::string& problem() const { return problem_; }

  private:
    PlayerSettings current_;
    std::filesystem::path file_;
    std::string problem_;
};

/// Puts `settings` into `engine`: the volumes on its sound device, the bindings on its input;
/// and, when `window` is set, asks for its window mode.
void applyToEngine(platform::Engine& engine, const PlayerSettings& settings, bool window);

}  // namespace game
