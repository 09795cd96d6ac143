/*
 * Adds record keeping to a ride through the manager's hooks, and fingerprints the data files
 * behind a riding scene. The ledger comes first, since the ghost is wired to the recorder it
 * returns.
 */
#include "scenes/level_records.hpp"

#include "progress/keys.hpp"
#include "progress/scene_names.hpp"
#include "records/ride_data.hpp"
#include "scenes/course_data.hpp"
#include "scenes/run_records.hpp"

namespace game {

using platform::Scene;

namespace {
constexpr const char* kBikesFile = "vehicles.json";
}

void addRunRecords(Scene& scene, const LevelData& level, FreeModeGameManager& manager) {
    const RunHooks hooks = RunHooks::of(manager);
    std::optional<RunKey> key;
    // A level with number 0, as the test track has, gets a ledger without a key and no ghost.
    if (level.number > 0) key = RunKey{RunKey::Kind::Level, level.number};
    ReplayRecorder& recorder = addRunLedger(scene, key, hooks);
    if (key) addBestRunGhost(scene, *key, manager.CarsList, hooks, recorder);
}

std::optional<std::uint64_t> ridingSceneFingerprint(const std::string& scene) {
    if (scene == scenes::kTestTrack)
        return fingerprintDataFiles({"levels/testtrack.json", kBikesFile});
    if (scene == scenes::kGameplay) {
        // The course scene reads every course level's file as it opens.
        std::vector<std::string> files;
        for (int n = 1; n <= keys::kLevelCount; ++n) files.push_back(courseFileName(n));
        files.push_back(kBikesFile);
        return fingerprintDataFiles(files);
    }
    // Compares with each level's scene name in turn; a name that matches none falls through to
    // nullopt.
    for (int n = 1; n <= keys::kLevelCount; ++n)
        if (scene == scenes::level(n)) return fingerprintDataFiles({levelFileName(n), kBikesFile});
    return std::nullopt;
}

}  // namespace game
