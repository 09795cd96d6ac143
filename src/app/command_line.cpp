/*
 * Turns the program's arguments into one GameOptions, using CLI11. Each option is bound by
 * reference to a field of a single local struct, so parsing itself fills the fields, and the
 * helpers declare the level, window and store parts on the same app. Which command was chosen is
 * read off the parsed subcommands afterwards. The caller gets either filled options with code 0,
 * or no options and the code to exit with.
 */
#include "app/command_line.hpp"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdlib>

namespace game {

namespace {

/// A number of seconds a run can stop after: finite and above 0 ("nan" and "inf" would never
/// stop it).
CLI::Validator secondsToRun() {
    // A CLI11 validator returns an empty string to accept the text and a message to refuse it.
    // Here "12.5" passes, while "12s" is refused because strtod stops at the "s" and end doesn't
    // reach the terminator.
    return CLI::Validator(
        [](std::string& text) -> std::string {
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            // NaN compares false with everything, so v <= 0.0 would let it through; isfinite is
            // what stops it. It also catches numbers too big for a double, such as "1e999", which
            // strtod returns as infinity.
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
            // The upper bound is inclusive: 1000 passes and 1000.5 is refused.
            if (text.empty() || *end != '\0' || !std::isfinite(v) || v <= 0.0 || v > 1000.0)
                return "expected a frame length in milliseconds, above 0 and at most 1000, not '" +
                       text + "'";
            return {};
        },
        "MS");
}

/// The level subcommands: check and plan.
struct LevelCommands {
    // Both pointers belong to the CLI::App they were added to, so they are good only while that
    // app lives. They are kept to ask parsed() once parsing is over.
    CLI::App* check;
    CLI::App* plan;
};

LevelCommands addLevelCommands(CLI::App& app, GameOptions& o) {
    CLI::App* level = app.add_subcommand("level", "Tools for level makers: check, plan");
    // Exactly one of check and plan has to follow, so "level" alone is a parse error and the
    // fields the two share can't be filled by both.
    level->require_subcommand(1);
    CLI::App* check = level->add_subcommand(
        "check", "Validate a level file, build it headless and ride its proof");
    check->add_option("FILE", o.level.file, "The level file (JSON)")->required();
    check->add_option("--proof", o.level.proof, "The input file to ride (default: its proof)");
    check->add_flag("--throttle", o.level.throttle, "Ride holding the throttle alone instead");
    check->add_flag("--layout", o.level.layout, "List where each segment and obstacle stands");
    CLI::App* plan = level->add_subcommand(
        "plan", "Search for a ride that finishes the level and write it as its proof");
    plan->add_option("FILE", o.level.file, "The level file (JSON)")->required();
    // Fills the same field as check's --proof, with the opposite meaning: here the file is
    // written, there it is read.
    plan->add_option("--out", o.level.proof, "Where to write the proof (default: its own)");
    // CLI::Range includes both ends: 1 and 64 are accepted, 0 and 65 are refused.
    plan->add_option("--jobs", o.level.jobs, "Rides tried at once")->check(CLI::Range(1, 64));
    plan->add_option("--seed", o.level.seed, "The search's seed: the same seed, the same proof");
    plan->add_option("--samples", o.level.samples, "Rides tried per stretch and round")
        ->check(CLI::Range(2, 1000));
    plan->add_option("--spacing", o.level.spacing, "Metres between the planner's waypoints")
        ->check(CLI::Range(2.0f, 100.0f));
    return {check, plan};
}

/// The window's options (the headless game ignores them).
void addWindowOptions(CLI::App& app, GameOptions& o) {
    app.add_flag("--fullscreen", o.fullscreen, "Fill the screen with the game's window");
    // The check attached below runs before this callback, so the callback can split and convert
    // without testing anything. Loosening the check would let std::stoi throw here or leave x at
    // npos.
    app.add_option_function<std::string>(
           "--res",
           [&o](const std::string& res) {
               const auto x = res.find('x');
               // For "1920x1080", x is 4: the first four characters give 1920 and those from index
               // 5 give 1080.
               o.width = std::stoi(res.substr(0, x));
               o.height = std::stoi(res.substr(x + 1));
           },
           "Window size in pixels, WIDTHxHEIGHT (default 1280x720)")
        ->check(CLI::Validator(
            [](std::string& res) -> std::string {
                const auto x = res.find('x');
                // Digits alone, so signs and spaces are refused, and so is a second "x":
                // "1280x720x2" leaves "720x2" as the height. Five digits at most, 99999, keeps
                // std::stoi within int.
                auto number = [](const std::string& t) {
                    return !t.empty() && t.size() <= 5 &&
                           t.find_first_not_of("0123456789") == std::string::npos;
                };
                if (x == std::string::npos || !number(res.substr(0, x)) ||
                    !number(res.substr(x + 1)))
                    return "expected WIDTHxHEIGHT, for example 1280x720";
                // Converting has to wait until both halves are known to be digits, since std::stoi
                // throws on text without a number.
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
    CLI::App* dump;
    CLI::App* setInt;
    CLI::App* setText;
};

// Each subcommand declares its own --store, so the option can follow the subcommand's name; all of
// them fill the same storePath as the top-level one. set-int and set-text likewise share key.
StoreCommands addStoreCommands(CLI::App& app, GameOptions& o) {
    CLI::App* store = app.add_subcommand("store", "Read or change the progress store");
    store->require_subcommand(1);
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
    return {dump, setInt, setText};
}

}  // namespace

ParseResult parseCommandLine(int argc, const char* const* argv) {
    // Declared before app because the options keep references into it; it must stay in place until
    // parsing is done.
    GameOptions o;
    CLI::App app{"Stunt Trials: ride a bike over obstacle courses against the clock."};
    // No subcommand is allowed, which leaves command at Play; two at once are not.
    app.require_subcommand(0, 1);
    CLI::Option* headless =
        app.add_flag("--headless", o.headless, "Run without a window or sound (tests, benchmarks)");
    // needs() makes --frame-time without --headless a parse error instead of a setting that is
    // silently ignored.
    CLI::Option* frameTime =
        app.add_option("--frame-time", o.frameTime,
                       "Headless: each frame is this many milliseconds of simulated time "
                       "(default 16.667)")
            ->check(frameMilliseconds())
            ->needs(headless);
    CLI::Option* autopilot =
        app.add_flag("--autopilot", o.autopilot, "Let the autopilot ride the bike of each level");
    CLI::Option* scene =
        app.add_option("--scene", o.scene, "Start in this scene instead of the splash");
    app.add_option("--seconds", o.seconds, "Stop after this many seconds of unscaled time")
        ->check(secondsToRun());
    app.add_option("--until-scene", o.untilScene, "Stop once this scene has run its first frame");
    app.add_option("--store", o.storePath, "Progress store file (default: the user data folder)");
    CLI::Option* input =
        app.add_option("--input", o.inputFile,
                       "Play the timed input of this file (keys, touches, tilt, button presses)");
    // A replay rides its own recorded run: nobody else rides it, and it opens its own level.
    app.add_option("--replay", o.replayFile,
                   "Play back this replay file (headless: as fast as it goes, then stop)")
        ->excludes(autopilot)
        ->excludes(scene)
        ->excludes(input)
        ->excludes(frameTime);
    // get_option looks options up by name and throws if they are missing, so --headless and
    // --replay have to be declared above this point.
    app.add_option("--sound-file", o.soundFile,
                   "Headless: mix what the game plays and write it to this WAV file at the end")
        ->needs(app.get_option("--headless"))
        ->excludes(app.get_option("--replay"));
    app.add_option("--settings", o.settingsPath,
                   "Player settings file (default: the user config folder)");
    addWindowOptions(app, o);
    app.add_flag("--watch", o.watch,
                 "Reload the riding level whenever its level file changes (for level makers)");
    const LevelCommands levelCommands = addLevelCommands(app, o);

    const StoreCommands storeCommands = addStoreCommands(app, o);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports a help request as a ParseError too. exit() prints the help or the error
        // and returns the matching code, 0 for help, so the caller has to look at the empty
        // options, not at the code, to know it should stop.
        return {std::nullopt, app.exit(e)};
    }
    // Counts the options instead of comparing sizes: "--res 1280x720" equals the defaults but
    // still has to override the settings' window.
    o.windowGiven = app.count("--fullscreen") > 0 || app.count("--res") > 0;
    // The subcommand limits let at most one of these five be parsed, so the order of the tests
    // doesn't matter.
    if (storeCommands.dump->parsed()) o.command = GameOptions::Command::StoreDump;
    if (storeCommands.setInt->parsed()) o.command = GameOptions::Command::StoreSetInt;
    if (storeCommands.setText->parsed()) o.command = GameOptions::Command::StoreSetText;
    if (levelCommands.check->parsed()) o.command = GameOptions::Command::LevelCheck;
    if (levelCommands.plan->parsed()) o.command = GameOptions::Command::LevelPlan;
    return {o, 0};
}

}  // namespace game
