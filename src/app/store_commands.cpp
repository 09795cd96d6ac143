#include "app/store_commands.hpp"

#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>
#include <variant>

#include "platform/base/log.hpp"
#include "platform/store/progress_store.hpp"

namespace game {

namespace {

/// Outside text for the terminal: control characters as visible escapes.
std::string shown(std::string_view text) {
    return platform::log::escapeControl(text);
}

/// A stored text or key as a dump line shows it: one line whatever it holds, and read back
/// exactly (control characters and the backslash as escapes, "=" too in a key).
std::string dumped(std::string_view text, bool key) {
    return platform::log::escapeControl(text, key ? "\\=" : "\\");
}

struct DumpedValue {
    std::string operator()(std::int32_t v) const { return std::to_string(v); }
    std::string operator()(const std::string& v) const { return dumped(v, false); }
};

int dump(const std::filesystem::path& path) {
    const platform::ProgressStore store(path, platform::StoreAccess::ReadOnly);
    for (const auto& [key, value] : store.all())
        std::cout << dumped(key, true) << '=' << std::visit(DumpedValue{}, value) << '\n';
    if (!store.damage().empty()) {
        std::cerr << "stunt-trials: progress store " << shown(path.string()) << " is damaged ("
                  << shown(store.damage()) << "); the lines above are what could be read from it\n";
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
    std::cerr << "stunt-trials: could not save " << shown(o.key) << " to " << shown(path.string())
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
    // Distinct from 1, which means a store command ran and failed.
    return 2;
}

}  // namespace game
