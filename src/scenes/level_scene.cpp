#include "scenes/level_scene.hpp"

// A riding scene: every data file first, before any object, so that a refused file turns the
// whole scene into the fault screen with a way back to the menu; then the track and what stands
// on it, the world (level_world.cpp), the checkpoints, and the HUD (level_hud.cpp) over it all.

#include "platform/base/errors.hpp"
#include "platform/core/engine.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/keys.hpp"
#include "riding/demo_ride.hpp"
#include "scenes/common_objects.hpp"
#include "scenes/data_fault_screen.hpp"
#include "scenes/level_checkpoints.hpp"
#include "scenes/level_data.hpp"
#include "scenes/level_parts.hpp"
#include "scenes/level_records.hpp"
#include "scenes/obstacles.hpp"
#include "scenes/records_panels.hpp"
#include "scenes/terrain.hpp"
#include "scenes/vehicle_data.hpp"

namespace game {

namespace {

void buildRiding(platform::Scene& scene, const LevelData& level, bool fromFile = false) {
    addCommonObjects(scene);
    buildTrack(scene, level.track, level.theme);
    buildObstacles(scene, level.obstacles, levelProfile(level), level.theme);
    FreeModeGameManager& manager = level_parts::buildWorld(scene, level);
    manager.fromFile = fromFile;
    buildLevelCheckpoints(scene, level);
    level_parts::buildMobileButtons(scene);
    level_parts::buildHud(scene, level, manager);
    addRunRecords(scene, level, manager);
    addRideOptions(scene, manager);
}

}  // namespace

void buildLevelScene(platform::Scene& scene, int number) {
    LevelData level;
    if (!readSceneData(scene, FaultExit::BackToMenu, [&] {
            level = loadLevelData(number);
            vehicleCatalogue();
        })) {
        DemoRide::cancel();
        return;
    }
    buildRiding(scene, level);
    // SHOW ME: this level is built to play its proof.
    if (DemoRide::take(number))
        scene.createObject("DemoRide").addComponent<DemoRide>().ridden = number;
}

void buildFileLevelScene(platform::Scene& scene) {
    const std::string file = platform::engine().store().getString(keys::kLevelFile);
    LevelData level;
    if (readSceneData(scene, FaultExit::BackToMenu, [&] {
            if (file.empty())
                throw platform::SceneDataError("no level file is chosen (\"LevelFile\" is empty)");
            level = loadLevelPath(file);
            vehicleCatalogue();
        }))
        buildRiding(scene, level, true);
}

void buildRidingScene(platform::Scene& scene, const std::string& levelFile) {
    LevelData level;
    if (readSceneData(scene, FaultExit::BackToMenu, [&] {
            level = loadLevelFile(levelFile);
            vehicleCatalogue();
        }))
        buildRiding(scene, level);
}

}  // namespace game
