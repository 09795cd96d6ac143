#pragma once
// The command line:
//   stunt-trials [--headless] [--scene NAME] [--seconds S] [--until-scene NAME] [--store PATH]
//                [--autopilot] [--input FILE]
//                [--fullscreen] [--res WxH] [--mute] [--screenshot FILE.png] [--frame-stats]
//                [--replay FILE] [--settings FILE]
//   stunt-trials store dump [--store PATH]
//   stunt-trials store set-int KEY N [--store PATH]
//   stunt-trials store set-text KEY TEXT [--store PATH]

#include <cstdint>
#include <optional>
#include <string>

namespace game {

struct GameOptions {
    enum class Command { Play, StoreDump, StoreSetInt, StoreSetText };
    Command command = Command::Play;
    bool headless = false;
    bool autopilot = false;  // the autopilot rides the bike of each riding scene
    std::string scene;       // empty: the splash
    std::optional<double> seconds;
    std::string untilScene;    // empty: no such stop
    std::string storePath;     // empty: the default location
    std::string inputFile;     // timed input to play (see input_script.hpp); empty: none
    std::string replayFile;    // a replay to play back instead of the game; empty: none
    std::string settingsPath;  // the player's settings file; empty: the default one
    // The window (ignored headless).
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    bool windowGiven = false;  // --fullscreen or --res: the settings' window is not used
    bool mute = false;         // no sound device
    std::string screenshot;    // a PNG of the last frame when the run stops; empty: none
    bool frameStats = false;   // log frame times when the run stops
    std::string key;
    std::int32_t intValue = 0;
    std::string textValue;
};

struct ParseResult {
    std::optional<GameOptions> options;  // empty: exit with `exitCode`
    int exitCode = 0;
};

/// Parses the arguments; help and errors are printed here.
ParseResult parseCommandLine(int argc, const char* const* argv);

}  // namespace game
