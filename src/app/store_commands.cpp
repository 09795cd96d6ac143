#include "app/store_commands.hpp"

#include <iostream>
#include <variant>

#include "platform/store/progress_store.hpp"

namespace game {

namespace {

int dump(const std::filesystem::path& path) {
    const platform::ProgressStore store(path, platform::StoreAccess::ReadOnly);
    for (const auto& entry : store.all()) {
        const auto& key =
            entry.first;  // not a binding: the browser build's clang 14 cannot capture those
        std::visit([&](const auto& v) { std::cout << key << '=' << v << '\n'; }, entry.second);
    }
    if (!store.damage().empty()) {
        std::cerr << "stunt-trials: progress store " << path.string() << " is damaged ("
                  << store.damage() << "); the lines above are what could be read from it\n";
        return 1;
    }
    return 0;
}

int set(const GameOptions& o, const std::filesystem::path& path) {
    platform::ProgressStore store(path);
    const bool saved = o.command == GameOptions::Command::StoreSetInt
                           ? store.setInt(o.key, o.intValue)
                           : store.setString(o.key, o.textValue);
    // Another program's lock gets the same wait as a closing game before this gives up.
    if (saved || (store.canSave() && store.flush(platform::ProgressStore::kCloseWait))) return 0;
    std::cerr << "stunt-trials: could not save " << o.key << " to " << path.string()
              << " (the log above says why)\n";
    return 1;
}

}  // namespace

int runStoreCommand(const GameOptions& o, const std::filesystem::path& path) {
    switch (o.command) {
        case GameOptions::Command::StoreDump:
            return dump(path);
        case GameOptions::Command::StoreSetInt:
        case GameOptions::Command::StoreSetText:
            return set(o, path);
        case GameOptions::Command::Play:
        case GameOptions::Command::LevelCheck:
        case GameOptions::Command::LevelPlan:
            break;
    }
    return 2;
}

}  // namespace game
