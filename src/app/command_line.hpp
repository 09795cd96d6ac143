#pragma once
// The command line:
//   stunt-trials [--headless] [--frame-time MS] [--scene NAME] [--seconds S]
//                [--until-scene NAME] [--store PATH] [--autopilot] [--input FILE]
//                [--fullscreen] [--res WxH] [--mute] [--screenshot FILE.png] [--frame-stats]
//                [--exact-frames]
//                [--replay FILE] [--settings FILE]
//   stunt-trials store dump [--store PATH]
//   stunt-trials store set-int KEY N [--store PATH]
//   stunt-trials store set-text KEY TEXT [--store PATH]
//   stunt-trials level check FILE [--proof PROOF] [--throttle] [--layout]
//   stunt-trials level plan FILE [--out PROOF] [--jobs N] [--seed N] [--samples N] [--spacing M]

#include <cstdint>
#include <optional>
#include <string>

namespace game {

struct GameOptions {
    enum class Command { Play, StoreDump, StoreSetInt, StoreSetText, LevelCheck, LevelPlan };
    Command command = Command::Play;
    bool headless = false;
    std::optional<double> frameTime;  // headless: each frame this many milliseconds; none: 1/60 s
    bool autopilot = false;           // the autopilot rides the bike of each riding scene
    std::string scene;                // empty: the splash
    std::optional<double> seconds;
    std::string untilScene;    // empty: no such stop
    std::string storePath;     // empty: the default location
    std::string inputFile;     // timed input to play (see input_script.hpp); empty: none
    std::string replayFile;    // a replay to play back instead of the game; empty: none
    std::string settingsPath;  // the player's settings file; empty: the default one
    bool watch = false;        // reload the riding level when its level file changes
    // The window (ignored headless).
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    bool windowGiven = false;  // --fullscreen or --res: the settings' window is not used
    bool mute = false;         // no sound device
    std::string screenshot;    // a PNG of the last frame when the run stops; empty: none
    bool frameStats = false;   // log frame times when the run stops
    bool exactFrames = false;  // window frames of exactly 1/60 s, as headless ones are
    std::string soundFile;     // headless: write what was played to this WAV file; empty: none
    std::string key;
    std::int32_t intValue = 0;
    std::string textValue;
    /// The level commands (level_commands.hpp).
    struct Level {
        std::string file;
        std::string proof;      // check: the proof to play; plan: where to write it (empty: the
                                // level's own, proofs/<name>.input beside its folder)
        bool throttle = false;  // check: hold the throttle alone instead of playing the proof
        bool layout = false;    // check: list where each segment and obstacle stands
        int jobs = 4;
        std::uint64_t seed = 1;
        int samples = 24;
        float spacing = 10.0f;
    } level;
};

struct ParseResult {
    std::optional<GameOptions> options;  // empty: exit with `exitCode`
    int exitCode = 0;
};

/// Parses the arguments; help and errors are printed here.
ParseResult parseCommandLine(int argc, const char* const* argv);

}  // namespace game
