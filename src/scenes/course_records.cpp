#include "scenes/course_records.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/keys.hpp"
#include "records/replay_recorder.hpp"
#include "records/run_ledger.hpp"
#include "scenes/level_records.hpp"
#include "scenes/records_panels.hpp"

namespace game {

using platform::GameObject;
using platform::Ref;
using platform::Scene;

namespace {

std::optional<RunKey> courseKey(int number) {
    if (number < 1 || number > keys::kLevelCount) return std::nullopt;
    return RunKey{RunKey::Kind::Course, number};
}

}  // namespace

void addCourseRunRecords(Scene& scene, HudCameraScript& manager) {
    GameObject& object = scene.createObject("RunRecords");
    // The ledger before the recorder: as the scene goes, the ledger still finds its recorder.
    auto& ledger = object.addComponent<RunLedger>();
    auto& recorder = object.addComponent<ReplayRecorder>();
    const int level = platform::engine().store().getInt(keys::kLevel);
    ledger.key = courseKey(level);
    Ref<HudCameraScript> m(manager);
    ledger.ridingTime = [m] { return m ? m->ridingTime() : 0.0; };
    ledger.firstEnding = [m] { return m ? m->firstEnding() : std::string(); };
    ledger.fromStart = [m] { return m && m->startCheckPoint() == 0; };
    recorder.scene = scene.name();
    recorder.dataFingerprint = ridingSceneFingerprint(scene.name()).value_or(0);
    recorder.level = level;
    recorder.heldByObjective = [m] {
        const GameObject* objective = m ? m->objective.get() : nullptr;
        return objective && objective->activeSelf();
    };
    recorder.answerObjective = [m] {
        if (HudCameraScript* open = m.get()) open->ok();
    };
    ledger.recorder = recorder;
}

std::optional<MedalThresholds> courseMedalsOf(const CourseData& course) {
    if (!course.medals) return std::nullopt;
    return MedalThresholds{course.medals->gold, course.medals->silver, course.medals->bronze};
}

std::optional<MedalThresholds> courseMedals(int number) {
    if (!courseKey(number)) return std::nullopt;
    try {
        return courseMedalsOf(loadCourseData(number));
    } catch (const std::exception&) {
        return std::nullopt;  // the course scene says what is wrong with its file
    }
}

void addCourseResultsRecords(Scene& scene, GameObject& canvas) {
    const int number = platform::engine().store().getInt(keys::kLevel);
    addRunSummary(scene, canvas, {RunKey::Kind::Course, number}, courseMedals(number));
}

}  // namespace game
