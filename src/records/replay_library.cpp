#include "records/replay_library.hpp"

#include <fmt/format.h>

#include "platform/base/log.hpp"
#include "platform/store/progress_store.hpp"

namespace game {

ReplayLibrary ReplayLibrary::beside(const platform::ProgressStore& store) {
    return ReplayLibrary(store.path().parent_path() / "replays");
}

std::filesystem::path ReplayLibrary::lastRun(int n) const {
    return folder_ / fmt::format("last-{}.replay", n);
}

std::filesystem::path ReplayLibrary::best(const RunKey& key) const {
    if (key.kind == RunKey::Kind::File)
        return folder_ / fmt::format("best-file-{:016x}.replay", key.fingerprint);
    return folder_ / fmt::format("best-{}{:02}.replay",
                                 key.kind == RunKey::Kind::Course ? "course" : "level", key.number);
}

void ReplayLibrary::keepRun(const Replay& replay) const {
    // Older runs move down one place first; the new one then takes the first whole.
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    std::filesystem::remove(lastRun(kKeptRuns), ec);
    for (int n = kKeptRuns - 1; n >= 1; --n)
        if (std::filesystem::exists(lastRun(n), ec))
            std::filesystem::rename(lastRun(n), lastRun(n + 1), ec);
    replay.save(lastRun(1));
}

void ReplayLibrary::keepBest(const RunKey& key, const Replay& replay) const {
    replay.save(best(key));
}

std::optional<Replay> ReplayLibrary::loadBest(const RunKey& key) const {
    std::error_code ec;
    if (!std::filesystem::exists(best(key), ec)) return std::nullopt;
    try {
        return Replay::load(best(key));
    } catch (const ReplayError& e) {
        platform::log::warn("Replay", "No ghost: {}", e.what());
        return std::nullopt;
    }
}

}  // namespace game
