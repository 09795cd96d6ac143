#include "app/command_line.hpp"

#include <CLI/CLI.hpp>

namespace game {

ParseResult parseCommandLine(int argc, const char* const* argv) {
    GameOptions o;
    CLI::App app{"Stunt Trials: ride a bike over obstacle courses against the clock."};
    app.require_subcommand(0, 1);
    app.add_flag("--headless", o.headless, "Run without a window or sound (tests, benchmarks)");
    app.add_option("--scene", o.scene, "Start in this scene instead of the splash");
    app.add_option("--seconds", o.seconds, "Stop after this many seconds of unscaled time")
        ->check(CLI::PositiveNumber);
    app.add_option("--until-scene", o.untilScene, "Stop once this scene has run its first frame");
    app.add_option("--store", o.storePath, "Progress store file (default: the user data folder)");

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

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return {std::nullopt, app.exit(e)};
    }
    if (dump->parsed()) o.command = GameOptions::Command::StoreDump;
    if (setInt->parsed()) o.command = GameOptions::Command::StoreSetInt;
    if (setText->parsed()) o.command = GameOptions::Command::StoreSetText;
    return {o, 0};
}

}  // namespace game
