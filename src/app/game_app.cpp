#include "app/game_app.hpp"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>
#include <variant>

#include "app/command_line.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/scene_names.hpp"
#include "scenes/scene_list.hpp"

namespace game {

namespace {

std::filesystem::path storePathOf(const GameOptions& o) {
    return o.storePath.empty() ? platform::ProgressStore::defaultPath()
                               : std::filesystem::path(o.storePath);
}

int runStoreCommand(const GameOptions& o) {
    platform::ProgressStore store(storePathOf(o));
    switch (o.command) {
        case GameOptions::Command::StoreDump:
            for (const auto& [key, value] : store.all()) {
                std::visit([&](const auto& v) { std::cout << key << '=' << v << '\n'; }, value);
            }
            break;
        case GameOptions::Command::StoreSetInt: store.setInt(o.key, o.intValue); break;
        case GameOptions::Command::StoreSetText: store.setString(o.key, o.textValue); break;
        default: break;
    }
    return 0;
}

bool shouldStop(platform::Engine& engine, const GameOptions& o) {
    if (engine.app().quitRequested()) return true;
    if (o.seconds && engine.time().unscaledTime() + 1e-9 >= *o.seconds) return true;
    if (!o.untilScene.empty() && engine.scenes().activeName() == o.untilScene &&
        engine.scenes().active().framesRun() >= 1)
        return true;
    return false;
}

int play(const GameOptions& o) {
    bool paced = false;
    if (!o.headless) {
        // The window comes with the desktop build of the engine; until then the game runs
        // headless, in real time so that it behaves like the game a player would see.
        platform::log::warn("No desktop window in this build yet: running the headless game");
        paced = !o.seconds && o.untilScene.empty();
    }
    platform::Engine engine({.storePath = storePathOf(o)});
    registerScenes(engine.scenes());
    if (!o.untilScene.empty() && !engine.scenes().hasScene(o.untilScene)) {
        std::cerr << "Unknown scene for --until-scene: " << o.untilScene << '\n';
        return 2;
    }
    const std::string first = o.scene.empty() ? scenes::kSplash : o.scene;
    if (!engine.scenes().switchNow(first)) {
        std::cerr << "Cannot start in scene '" << first << "' (see the log above)\n";
        return 2;
    }
    auto next = std::chrono::steady_clock::now();
    while (!shouldStop(engine, o)) {
        engine.frame(platform::Engine::kHeadlessFrame);
        if (paced) {
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
    }
    platform::log::info("Stopped in scene '{}' after {:.2f} s", engine.scenes().activeName(),
                        engine.time().unscaledTime());
    return 0;
}

}  // namespace

int runGame(int argc, const char* const* argv) {
    ParseResult parsed = parseCommandLine(argc, argv);
    if (!parsed.options) return parsed.exitCode;
    const GameOptions& o = *parsed.options;
    try {
        if (o.command != GameOptions::Command::Play) return runStoreCommand(o);
        return play(o);
    } catch (const std::exception& e) {
        std::cerr << "stunt-trials: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace game
