#include "scenes/level_records.hpp"

#include <nlohmann/json.hpp>

#include "platform/base/errors.hpp"
#include "platform/data/json_file.hpp"
#include "progress/keys.hpp"
#include "progress/scene_names.hpp"
#include "records/replay.hpp"
#include "records/ride_data.hpp"
#include "scenes/course_data.hpp"
#include "scenes/level_fingerprint.hpp"
#include "scenes/run_records.hpp"

namespace game {

using platform::Scene;

namespace {
constexpr const char* kBikesFile = "vehicles.json";
}

void addRunRecords(Scene& scene, const LevelData& level, FreeModeGameManager& manager) {
    const RunHooks hooks = RunHooks::of(manager);
    std::optional<RunKey> key;
    if (level.number > 0) key = RunKey{RunKey::Kind::Level, level.number};
    // A level from a file keeps its times by its content, wherever the file lies.
    if (scene.name() == scenes::kFileLevel) key = RunKey::ofFile(levelFingerprint(level));
    ReplayRecorder& recorder = addRunLedger(scene, key, hooks);
    if (key) addBestRunGhost(scene, *key, manager.CarsList, hooks, recorder);
}

namespace {

/// A course file's fingerprint: its content as read, without its title and medal times (so a
/// re-indent or a new title keep it); none when it does not read as a course.
std::optional<std::uint64_t> courseFingerprint(const std::string& file) {
    try {
        loadCoursePath(file);
        nlohmann::json doc = platform::loadJsonFile(std::filesystem::absolute(file).string());
        doc.erase("title");
        doc.erase("medals");
        const std::string canonical = doc.dump();
        Fnv64 h;
        h.add(canonical.data(), canonical.size());
        return h.value();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

/// A level's fingerprints, once its file reads; none when it does not (its scene says why).
template <class Load>
std::optional<RideFingerprints> levelFingerprints(Load&& load, std::uint64_t combined) {
    try {
        return RideFingerprints{.level = levelFingerprint(load()),
                                .bikes = fingerprintDataFiles({kBikesFile}),
                                .combined = combined};
    } catch (const platform::SceneDataError&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<RideFingerprints> ridingSceneFingerprint(const std::string& scene,
                                                       const std::string& levelFile) {
    if (scene == scenes::kTestTrack) {
        const char* file = "levels/testtrack.json";
        return levelFingerprints([&] { return loadLevelFile(file); },
                                 fingerprintDataFiles({file, kBikesFile}));
    }
    if (scene == scenes::kFileLevel)
        return levelFingerprints([&] { return loadLevelPath(levelFile); }, 0);
    if (scene == scenes::kFileCourse) {
        const std::optional<std::uint64_t> course = courseFingerprint(levelFile);
        if (!course) return std::nullopt;
        return RideFingerprints{.level = *course, .bikes = fingerprintDataFiles({kBikesFile})};
    }
    if (scene == scenes::kGameplay) {
        // The course scene reads every course level's file as it opens.
        std::vector<std::string> files;
        for (int n = 1; n <= keys::kLevelCount; ++n) files.push_back(courseFileName(n));
        const std::uint64_t courses = fingerprintDataFiles(files);
        files.push_back(kBikesFile);
        return RideFingerprints{.level = courses,
                                .bikes = fingerprintDataFiles({kBikesFile}),
                                .combined = fingerprintDataFiles(files)};
    }
    for (int n = 1; n <= keys::kLevelCount; ++n)
        if (scene == scenes::level(n))
            return levelFingerprints([&] { return loadLevelData(n); },
                                     fingerprintDataFiles({levelFileName(n), kBikesFile}));
    return std::nullopt;
}

}  // namespace game
