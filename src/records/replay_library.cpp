/*
 * Names the replay files in one folder, shifts the kept runs down as a new one arrives, and moves
 * a best run through two stages, staged then settled. The time in the progress store decides which
 * best run counts: a file is accepted when its riding time equals that time, and otherwise passed
 * over. A caller stages the run, stores its time, then settles; loadBest also settles, which
 * finishes a sequence that was interrupted.
 */
#include "records/replay_library.hpp"

#include <fmt/format.h>

#include "platform/base/files.hpp"
#include "platform/base/log.hpp"
#include "platform/store/progress_store.hpp"

namespace game {

namespace {

/// The replay in `file`, when there is one this game reads; one that is not is logged.
std::optional<Replay> readIfThere(const std::filesystem::path& file) {
    // With an error code, exists does not throw: a path that cannot be checked counts as no
    // replay.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    try {
        return Replay::load(file);
    } catch (const ReplayError& e) {
        platform::log::warn("Replay", "No ghost: {}", e.what());
        return std::nullopt;
    }
}

// An unreadable replay or a missing stored time matches nothing, so two absent values are not
// equal here.
bool ofTime(const std::optional<Replay>& replay, std::optional<int> hundredths) {
    return replay && hundredths && replay->ridingHundredths == *hundredths;
}

}  // namespace

ReplayLibrary ReplayLibrary::beside(const platform::ProgressStore& store) {
    return ReplayLibrary(store.path().parent_path() / "replays");
}

std::filesystem::path ReplayLibrary::lastRun(int n) const {
    return folder_ / fmt::format("last-{}.replay", n);
}

std::filesystem::path ReplayLibrary::best(const RunKey& key) const {
    return folder_ / fmt::format("best-{}{:02}.replay",
                                 key.kind == RunKey::Kind::Course ? "course" : "level", key.number);
}

std::filesystem::path ReplayLibrary::stagedBest(const RunKey& key) const {
    return folder_ / fmt::format("best-{}{:02}.next.replay",
                                 key.kind == RunKey::Kind::Course ? "course" : "level", key.number);
}

void ReplayLibrary::keepRun(const Replay& replay) const {
    const std::vector<std::uint8_t> bytes = replay.encode();
    try {
        // Whole and synced beside the others before any of them moves.
        platform::files::StagedFile newest(lastRun(1), asText(bytes));
        std::error_code ec;
        std::filesystem::remove(lastRun(kKeptRuns), ec);
        // Goes from the oldest down so that each rename lands on a place already vacated: last-4
        // becomes last-5, then last-3 becomes last-4, until last-1 is free for the new run.
        // Counting upwards would carry one run over all the others.
        for (int n = kKeptRuns - 1; n >= 1; --n)
            if (std::filesystem::exists(lastRun(n), ec))
                std::filesystem::rename(lastRun(n), lastRun(n + 1), ec);
        newest.commit();
    } catch (const platform::files::FileError& e) {
        throw ReplayError(std::string("cannot keep the run's replay: ") + e.what(), e.reason);
    }
}

void ReplayLibrary::stageBest(const RunKey& key, const Replay& replay) const {
    replay.save(stagedBest(key));
}

void ReplayLibrary::settleBest(const RunKey& key, std::optional<int> storedBest) const {
    const std::filesystem::path staged = stagedBest(key);
    std::error_code ec;
    if (!std::filesystem::exists(staged, ec)) return;
    if (!ofTime(readIfThere(staged), storedBest)) {
        // Staged for a time that was never stored (the game stopped in between): not the best.
        std::filesystem::remove(staged, ec);
        return;
    }
    std::filesystem::rename(staged, best(key), ec);
    if (ec)
        throw ReplayError(
            fmt::format("cannot keep the best run as {}: {}", best(key).string(), ec.message()),
            platform::files::plainReason(ec.value()));
    // The rename has already happened, so a failed sync is logged rather than thrown: the caller
    // would otherwise take the best run as not kept.
    try {
        platform::files::syncFolder(folder_);
    } catch (const platform::files::FileError& e) {
        platform::log::warn("Replay", "{}", e.what());
    }
}

std::optional<Replay> ReplayLibrary::loadBest(const RunKey& key,
                                              const platform::ProgressStore& store) const {
    const std::optional<int> stored = bestTime(store, key);
    // Settled only once the time is on disk: until then a fault could still undo it.
    if (store.unsavedCount() == 0 && !store.inScratch()) {
        try {
            settleBest(key, stored);
        } catch (const ReplayError& e) {
            platform::log::warn("Replay", "{}", e.what());
        }
    }
    // The staged run is tried first because settling may have been skipped or have failed; the
    // file under the best name can then still hold the previous best.
    if (std::optional<Replay> staged = readIfThere(stagedBest(key)); ofTime(staged, stored))
        return staged;
    std::optional<Replay> kept = readIfThere(best(key));
    if (ofTime(kept, stored)) return kept;
    if (kept)
        platform::log::warn("Replay", "No ghost: {} is a run of {:.2f} s, and the best time is {}",
                            best(key).string(), kept->ridingHundredths / 100.0,
                            stored ? formatTime(*stored) : std::string("none"));
    return std::nullopt;
}

}  // namespace game
