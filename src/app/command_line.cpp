#include "app/command_line.hpp"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <vector>

namespace game {

namespace {

/// A number of seconds a run can stop after: finite and above 0 ("nan" and "inf" would never
/// stop it).
CLI::Validator secondsToRun() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            if (text.empty() || *end != '\0' || !std::isfinite(v) || v <= 0.0)
                return "expected a number of seconds above 0, not '" + text + "'";
            return {};
        },
        "SECONDS");
}

/// A headless frame's length in milliseconds: above 0, at most a second (a frame counts 1/3 s of
/// game time at most, however long it is).
CLI::Validator frameMilliseconds() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            if (text.empty() || *end != '\0' || !std::isfinite(v) || v <= 0.0 || v > 1000.0)
                return "expected a frame length in milliseconds, above 0 and at most 1000, not '" +
                       text + "'";
            return {};
        },
        "MS");
}

/// A word where a command belongs that names none: kept, so that the error can name it.
struct UnknownCommand {
    std::vector<std::string> words;  // the first is the one named
    const char* commands;            // what would have been understood there
};

/// A group of commands ("level", "store"): one of them is required, and any other word there is
/// named in the error.
CLI::App* addGroup(CLI::App& app, const char* name, const char* help, UnknownCommand& unknown) {
    CLI::App* group = app.add_subcommand(name, help);
    group->require_subcommand(0, 1);
    group->add_option("COMMAND", unknown.words)->group("");
    return group;
}

/// The level subcommands: check and plan.
struct LevelCommands {
    CLI::App* group;
    CLI::App* check;
    CLI::App* plan;
    UnknownCommand unknown{.words = {}, .commands = "check or plan"};
};

void addLevelCommands(CLI::App& app, GameOptions& o, LevelCommands& out) {
    CLI::App* level = addGroup(app, "level", "Tools for level makers: check, plan", out.unknown);
    CLI::App* check = level->add_subcommand(
        "check", "Validate a level file, build it headless and ride its proof");
    check->add_option("FILE", o.level.file, "The level file (JSON)")->required();
    check->add_option("--proof", o.level.proof, "The input file to ride (default: its proof)");
    check->add_flag("--throttle", o.level.throttle, "Ride holding the throttle alone instead");
    check->add_flag("--layout", o.level.layout, "List where each segment and obstacle stands");
    CLI::App* plan = level->add_subcommand(
        "plan", "Search for a ride that finishes the level and write it as its proof");
    plan->add_option("FILE", o.level.file, "The level file (JSON)")->required();
    plan->add_option("--out", o.level.proof, "Where to write the proof (default: its own)");
    plan->add_option("--jobs", o.level.jobs, "Rides tried at once")->check(CLI::Range(1, 64));
    plan->add_option("--seed", o.level.seed, "The search's seed: the same seed, the same proof");
    plan->add_option("--samples", o.level.samples, "Rides tried per stretch and round")
        ->check(CLI::Range(2, 1000));
    plan->add_option("--spacing", o.level.spacing, "Metres between the planner's waypoints")
        ->check(CLI::Range(2.0f, 100.0f));
    out.group = level;
    out.check = check;
    out.plan = plan;
}

/// The pack subcommand: check.
struct PackCommands {
    CLI::App* group;
    CLI::App* check;
    UnknownCommand unknown{.words = {}, .commands = "check"};
};

void addPackCommands(CLI::App& app, GameOptions& o, PackCommands& out) {
    out.group = addGroup(app, "pack", "Tools for level makers: check a level pack", out.unknown);
    out.check = out.group->add_subcommand(
        "check", "Check a level pack: its pack file, and every level ridden by its proof");
    out.check->add_option("FOLDER", o.level.file, "The pack's folder (with its pack.json)")
        ->required();
}

/// The window's options (the headless game ignores them).
void addWindowOptions(CLI::App& app, GameOptions& o) {
    app.add_flag("--fullscreen", o.fullscreen, "Fill the screen with the game's window");
    app.add_option_function<std::string>(
           "--res",
           [&o](const std::string& res) {
               const auto x = res.find('x');
               o.width = std::stoi(res.substr(0, x));
               o.height = std::stoi(res.substr(x + 1));
           },
           "Window size in pixels, WIDTHxHEIGHT (default 1280x720)")
        ->check(CLI::Validator(
            [](std::string& res) -> std::string {
                const auto x = res.find('x');
                auto number = [](const std::string& t) {
                    return !t.empty() && t.size() <= 5 &&
                           t.find_first_not_of("0123456789") == std::string::npos;
                };
                if (x == std::string::npos || !number(res.substr(0, x)) ||
                    !number(res.substr(x + 1)))
                    return "expected WIDTHxHEIGHT, for example 1280x720";
                const int w = std::stoi(res.substr(0, x)), h = std::stoi(res.substr(x + 1));
                if (w < 64 || h < 64 || w > 16384 || h > 16384)
                    return "each side must be 64 to 16384 pixels";
                return {};
            },
            "WxH"));
    app.add_flag("--mute", o.mute, "Play without sound");
    app.add_option("--screenshot", o.screenshot,
                   "Write the last frame to this PNG file when the run stops (needs the window)");
    app.add_flag("--frame-stats", o.frameStats,
                 "Log frame times (median, 99th percentile) at the end");
    app.add_flag("--exact-frames", o.exactFrames,
                 "Make every window frame exactly 1/60 s, however long it takes (the window's "
                 "tests: timed input lands on the same frames on a busy machine)");
}

struct StoreCommands {
    CLI::App* group;
    CLI::App* dump;
    CLI::App* setInt;
    CLI::App* setText;
    UnknownCommand unknown{.words = {}, .commands = "dump, set-int or set-text"};
};

void addStoreCommands(CLI::App& app, GameOptions& o, StoreCommands& out) {
    CLI::App* store = addGroup(app, "store", "Read or change the progress store", out.unknown);
    store->add_option("--store", o.storePath, "Progress store file");
    CLI::App* dump = store->add_subcommand("dump", "Print every key, sorted, as KEY=VALUE");
    dump->add_option("--store", o.storePath, "Progress store file");
    CLI::App* setInt = store->add_subcommand("set-int", "Store an integer");
    setInt->add_option("KEY", o.key)->required();
    setInt->add_option("N", o.intValue, "32-bit signed integer")->required();
    setInt->add_option("--store", o.storePath, "Progress store file");
    CLI::App* setText = store->add_subcommand("set-text", "Store a text");
    setText->add_option("KEY", o.key)->required();
    setText->add_option("TEXT", o.textValue)->required();
    setText->add_option("--store", o.storePath, "Progress store file");
    out.group = store;
    out.dump = dump;
    out.setInt = setInt;
    out.setText = setText;
}

/// The error for a command that is not one (printed), or nothing when every word was understood.
std::optional<ParseResult> unknownCommand(const std::string& where, const UnknownCommand& u,
                                          bool noneGiven) {
    if (u.words.empty() && !noneGiven) return std::nullopt;
    if (u.words.empty())
        std::cerr << "stunt-trials " << where << " needs a subcommand: " << u.commands << '\n';
    else
        std::cerr << "Unknown command '" << (where.empty() ? "" : where + " ") << u.words.front()
                  << "': the " << (where.empty() ? "" : where + " ") << "commands are "
                  << u.commands << " (see --help)\n";
    return ParseResult{std::nullopt, 2};
}

/// The subcommands and the word where a command belongs.
struct Commands {
    LevelCommands level;
    StoreCommands store;
    PackCommands pack;
    UnknownCommand topLevel{.words = {}, .commands = "level, pack or store"};
};

void addCommands(CLI::App& app, GameOptions& o, Commands& c) {
    addLevelCommands(app, o, c.level);
    addStoreCommands(app, o, c.store);
    addPackCommands(app, o, c.pack);
    app.add_option("COMMAND", c.topLevel.words)->group("");
}

/// The error for a word that names no command (with `groupsToo`, a group given without one of
/// its commands too), or nothing.
std::optional<ParseResult> unknownAmong(const Commands& c, bool groupsToo) {
    if (auto bad = unknownCommand("", c.topLevel, false)) return bad;
    auto group = [&](const char* name, const UnknownCommand& u, CLI::App* g,
                     std::initializer_list<CLI::App*> commands) {
        bool none = groupsToo && g->parsed();
        for (CLI::App* each : commands) none = none && !each->parsed();
        return unknownCommand(name, u, none);
    };
    if (auto bad = group("level", c.level.unknown, c.level.group, {c.level.check, c.level.plan}))
        return bad;
    if (auto bad = group("store", c.store.unknown, c.store.group,
                         {c.store.dump, c.store.setInt, c.store.setText}))
        return bad;
    return group("pack", c.pack.unknown, c.pack.group, {c.pack.check});
}

GameOptions::Command commandOf(const Commands& c) {
    using Command = GameOptions::Command;
    if (c.store.dump->parsed()) return Command::StoreDump;
    if (c.store.setInt->parsed()) return Command::StoreSetInt;
    if (c.store.setText->parsed()) return Command::StoreSetText;
    if (c.level.check->parsed()) return Command::LevelCheck;
    if (c.level.plan->parsed()) return Command::LevelPlan;
    if (c.pack.check->parsed()) return Command::PackCheck;
    return Command::Play;
}

/// Where a run starts and who rides it: a scene, a level or course file, a replay, an input file.
void addStartOptions(CLI::App& app, GameOptions& o, CLI::Option* frameTime) {
    CLI::Option* autopilot =
        app.add_flag("--autopilot", o.autopilot, "Let the autopilot ride the bike of each level");
    CLI::Option* scene =
        app.add_option("--scene", o.scene, "Start in this scene instead of the splash");
    CLI::Option* level =
        app.add_option("--level", o.levelFile,
                       "Ride this level file (any level file: its own best time and replays)")
            ->excludes(scene);
    CLI::Option* course =
        app.add_option("--course", o.courseFile,
                       "Ride this course file (any course file: its own best time and replays)")
            ->excludes(scene)
            ->excludes(level);
    CLI::Option* input =
        app.add_option("--input", o.inputFile,
                       "Play the timed input of this file (keys, touches, tilt, button presses)");
    // A replay rides its own recorded run: nobody else rides it, and it opens its own level.
    app.add_option("--replay", o.replayFile,
                   "Play back this replay file (headless: as fast as it goes, then stop)")
        ->excludes(autopilot)
        ->excludes(scene)
        ->excludes(level)
        ->excludes(course)
        ->excludes(input)
        ->excludes(frameTime);
}

}  // namespace

ParseResult parseCommandLine(int argc, const char* const* argv) {
    GameOptions o;
    CLI::App app{"Stunt Trials: ride a bike over obstacle courses against the clock."};
    app.require_subcommand(0, 1);
    CLI::Option* headless =
        app.add_flag("--headless", o.headless, "Run without a window or sound (tests, benchmarks)");
    CLI::Option* frameTime =
        app.add_option("--frame-time", o.frameTime,
                       "Headless: each frame is this many milliseconds of simulated time "
                       "(default 16.667)")
            ->check(frameMilliseconds())
            ->needs(headless);
    addStartOptions(app, o, frameTime);
    app.add_option("--seconds", o.seconds, "Stop after this many seconds of unscaled time")
        ->check(secondsToRun());
    app.add_option("--until-scene", o.untilScene, "Stop once this scene has run its first frame");
    app.add_option("--store", o.storePath, "Progress store file (default: the user data folder)");
    app.add_option("--sound-file", o.soundFile,
                   "Headless: mix what the game plays and write it to this WAV file at the end")
        ->needs(app.get_option("--headless"))
        ->excludes(app.get_option("--replay"));
    app.add_option("--settings", o.settingsPath,
                   "Player settings file (default: the user config folder)");
    addWindowOptions(app, o);
    app.add_flag("--watch", o.watch,
                 "Reload the riding level from its start whenever its level file changes (for "
                 "level makers)");
    app.add_flag("--watch-from-checkpoint", o.watchFromCheckpoint,
                 "With --watch: reload at the stored checkpoint instead of the level's start");
    Commands commands;
    addCommands(app, o, commands);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A word that names no command is the fault to report, whatever came after it.
        if (auto bad = unknownAmong(commands, false)) return *bad;
        return {std::nullopt, app.exit(e)};
    }
    if (auto bad = unknownAmong(commands, true)) return *bad;
    o.command = commandOf(commands);
    o.windowGiven = app.count("--fullscreen") > 0 || app.count("--res") > 0;
    o.watch = o.watch || o.watchFromCheckpoint;
    return {o, 0};
}

}  // namespace game
