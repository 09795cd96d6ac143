#pragma once
// The player's settings: sound, the window, the controls (keys, pad, tilt sensitivity), the
// ghost and the graphics. They live in a settings file of their own in the config folder
// ($XDG_CONFIG_HOME/stunt-trials/settings.json, ~/.config/... when unset), apart from the
// progress: a file that cannot be read gives the defaults with a warning in the log, and stays as
// it is until the player saves new settings over it.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/application.hpp"
#include "platform/input/input_mapping.hpp"

namespace game {

struct PlayerSettings {
    float masterVolume = 1.0f;  // 0 to 1
    float effectsVolume = 1.0f;
    float engineVolume = 1.0f;
    bool mute = false;
    bool fullscreen = false;
    int windowWidth = 1280;
    int windowHeight = 720;
    /// Key and pad bindings, and the tilt sensitivity (0.25 to 3).
    platform::InputMapping controls;
    /// The best run of a level rides beside the player.
    bool ghost = true;
    /// The graphics quality and the render scale (0.5 to 1); empty leaves each to the machine.
    std::optional<platform::GraphicsQuality> quality;
    std::optional<float> renderScale;

    bool operator==(const PlayerSettings&) const = default;
};

/// A control the player can bind, as the settings screen and the controls overlay list it.
struct BindableControl {
    const char* label;                  // "THROTTLE"
    std::vector<const char*> keyNames;  // the game's key names it works from ("up", "w")
    std::optional<platform::PadControl> pad;
};
/// Throttle, brake, lean back, lean forward, tilt back, tilt forward, ride again, checkpoint.
const std::vector<BindableControl>& bindableControls();
/// True for a game key name the player may bind.
bool isBindableKey(const std::string& gameKey);
/// Keys no control may take: Escape stays the back key (the exit dialog, leaving a screen).
bool isReservedKey(const std::string& physicalKey);
/// The pad buttons a pad control may be bound to: "a", "b", "x", "y", "lb", "rb", "dpleft", ...
const std::vector<std::string>& padButtonNames();

/// The default place of the settings file.
std::filesystem::path defaultSettingsPath();

/// What reading the file gave: the settings (the defaults when it could not be read) and, when
/// it could not, why.
struct SettingsRead {
    PlayerSettings settings;
    std::string problem;  // empty: read as it is, or no file yet
};
/// Reads the settings file; never throws. A missing file gives the defaults without a word; a
/// file that cannot be read (bad JSON, an unknown key, a value out of its range) gives them with
/// the reason, which is logged as a warning.
SettingsRead readSettingsFile(const std::filesystem::path& file);
/// Writes the file whole or not at all; throws std::runtime_error saying why it could not.
void writeSettingsFile(const std::filesystem::path& file, const PlayerSettings& settings);

/// The settings as JSON text, and back (throws std::runtime_error naming the fault's path).
std::string settingsToJson(const PlayerSettings& settings);
PlayerSettings settingsFromJson(const std::string& text);

}  // namespace game
