/*
 * Ties a course run to its records through a run key, made from the course number or, for a course
 * file, from the file's content. While riding, the key goes to the ledger and, if there is one,
 * brings in the best run's ghost. The results side works the key out again from the store, so the
 * stored level, file path and file-run flag must still describe the run just ended.
 */
#include "scenes/course_records.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/keys.hpp"
#include "progress/scene_names.hpp"
#include "records/replay_recorder.hpp"
#include "records/ride_data.hpp"
#include "scenes/records_panels.hpp"
#include "scenes/run_records.hpp"

namespace game {

using platform::GameObject;
using platform::Ref;
using platform::Scene;

namespace {

// Courses count from 1: both 0 and kLevelCount + 1 give no key.
std::optional<RunKey> courseKey(int number) {
    if (number < 1 || number > keys::kLevelCount) return std::nullopt;
    return RunKey{RunKey::Kind::Course, number};
}

/// A course from a file keeps its times by its content, wherever the file lies.
std::optional<RunKey> fileCourseKey() {
    const std::string file = platform::engine().store().getString(keys::kLevelFile);
    const auto fingerprints = rideDataFingerprint(scenes::kFileCourse, file);
    // With no fingerprint there is no key, so the run gets neither ghost nor summary.
    if (!fingerprints) return std::nullopt;
    return RunKey::ofFile(fingerprints->level);
}

}  // namespace

void addCourseRunRecords(Scene& scene, HudCameraScript& manager) {
    const int level = platform::engine().store().getInt(keys::kLevel);
    const RunHooks hooks = RunHooks::of(manager);
    const std::optional<RunKey> key = manager.fromFile ? fileCourseKey() : courseKey(level);
    ReplayRecorder& recorder = addRunLedger(scene, key, hooks);
    recorder.level = level;
    // Course checkpoints 1 to 3 lie along the way, each with its spawn pose; a secret one off
    // the way makes no split.
    recorder.checkpointsAlongTheWay = static_cast<int>(manager.Spawnpoints.size()) - 1;
    // The two callbacks below run after this function has returned, so they hold a Ref and test it
    // at each call.
    Ref<HudCameraScript> m(manager);
    recorder.heldByObjective = [m] {
        const GameObject* objective = m ? m->objective.get() : nullptr;
        return objective && objective->activeSelf();
    };
    recorder.answerObjective = [m] {
        if (HudCameraScript* open = m.get()) open->ok();
    };
    if (key) addBestRunGhost(scene, *key, manager.BicycleList, hooks, recorder);
}

std::optional<MedalThresholds> courseMedalsOf(const CourseData& course) {
    if (!course.medals) return std::nullopt;
    return MedalThresholds{course.medals->gold, course.medals->silver, course.medals->bronze};
}

std::optional<MedalThresholds> courseMedals(int number) {
    // Checked before loading, so a number out of range never reaches the file loader.
    if (!courseKey(number)) return std::nullopt;
    try {
        return courseMedalsOf(loadCourseData(number));
    } catch (const std::exception&) {
        return std::nullopt;  // the course scene says what is wrong with its file
    }
}

void addCourseResultsRecords(Scene& scene, GameObject& canvas) {
    const auto& store = platform::engine().store();
    const int number = store.getInt(keys::kLevel);
    if (store.getInt(keys::kFileRun) == 1) {
        // Stays empty if loading throws; the summary is then still added, without medal times, as
        // long as the file gives a key.
        std::optional<MedalThresholds> medals;
        try {
            medals = courseMedalsOf(loadCoursePath(store.getString(keys::kLevelFile)));
        } catch (const std::exception&) {
        }
        if (const auto key = fileCourseKey()) addRunSummary(scene, canvas, *key, medals);
    } else {
        addRunSummary(scene, canvas, {RunKey::Kind::Course, number}, courseMedals(number));
    }
    // Added for both kinds of run, even when a file run got no summary.
    addWatchReplay(scene, canvas);
}

}  // namespace game
