#include "scenes/gameplay_scene.hpp"

// Every data file first, before any object, so that a refused file turns the whole scene into
// the fault screen with a way back to the menu. Then, in this order (it decides what wakes and
// starts first, and what is drawn over what): the run manager, the camera, the shared poses, the
// HUD, the course's results screen over it, the bicycles (which start before any level's
// content), the touch areas, the fifteen levels' groups, and last the run's ledger.

#include <vector>

#include "platform/base/errors.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/keys.hpp"
#include "scenes/common_objects.hpp"
#include "scenes/course_records.hpp"
#include "scenes/course_results.hpp"
#include "scenes/data_fault_screen.hpp"
#include "scenes/gameplay_parts.hpp"
#include "scenes/vehicle_data.hpp"

namespace game {

using namespace gameplay_parts;

namespace {

void buildCourse(platform::Scene& scene, const std::vector<CourseData>& courses,
                 bool fromFile = false) {
    addCommonObjects(scene);
    SharedWorld world;
    HudCameraScript& manager = buildManager(scene);
    manager.fromFile = fromFile;
    world.manager = &manager;
    buildCamera(scene, world);
    buildSharedPoses(scene, world);
    const HudObjects hud = buildHud(scene, manager);
    buildCourseResults(scene, scene.createObject("ResultsCanvas"), ResultsOpen::WithCrashPanel);
    buildBicycles(scene, world, hud);
    buildMobileButtons(scene);
    platform::GameObject& levels = scene.createObject("Courses");
    for (const CourseData& course : courses)
        manager.levels.push_back(buildCourseLevel(scene, levels, course, world, hud));
    addCourseRunRecords(scene, manager);
}

}  // namespace

void buildFileCourseScene(platform::Scene& scene) {
    const std::string file = platform::engine().store().getString(keys::kLevelFile);
    std::vector<CourseData> courses;
    if (readSceneData(scene, FaultExit::BackToMenu, [&] {
            if (file.empty())
                throw platform::SceneDataError("no course file is chosen (\"LevelFile\" is empty)");
            courses.push_back(loadCoursePath(file));
            vehicleCatalogue();
        }))
        buildCourse(scene, courses, true);
}

void buildGameplayScene(platform::Scene& scene) {
    std::vector<CourseData> courses;
    if (readSceneData(scene, FaultExit::BackToMenu, [&] {
            for (int n = 1; n <= keys::kLevelCount; ++n) courses.push_back(loadCourseData(n));
            vehicleCatalogue();
        }))
        buildCourse(scene, courses);
}

}  // namespace game
