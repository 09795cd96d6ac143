/*
 * Gives the scene manager a builder function for each scene name. The order of the calls is the
 * build order, so a scene inserted in the middle shifts the position of those after it.
 */
#include "scenes/scene_list.hpp"

#include "progress/keys.hpp"
#include "progress/scene_names.hpp"
#include "records/ride_data.hpp"
#include "scenes/editor_scene.hpp"
#include "scenes/game_over_scene.hpp"
#include "scenes/gameplay_scene.hpp"
#include "scenes/level_records.hpp"
#include "scenes/level_scene.hpp"
#include "scenes/menu_scenes.hpp"
#include "scenes/service_test_scenes.hpp"
#include "services/test_scene_names.hpp"

namespace game {

void registerScenes(platform::SceneManager& scenes) {
    // The same lookup that run_records.cpp uses to stamp new replays and to check stored ones.
    setRideDataFingerprint(ridingSceneFingerprint);
    scenes.registerScene(scenes::kSplash, buildSplashScene);
    scenes.registerScene(scenes::kMainmenu, [](platform::Scene& s) { buildMainmenuScene(s); });
    // `n` is captured by value, so each builder keeps its own number after the loop. With the
    // splash at 0 and the menu at 1, level n takes position n + 1.
    for (int n = 1; n <= keys::kLevelCount; ++n)
        scenes.registerScene(scenes::level(n), [n](platform::Scene& s) { buildLevelScene(s, n); });
    scenes.registerScene(scenes::kGameplay, buildGameplayScene);
    scenes.registerScene(scenes::kGameOver, buildGameOverScene);
    scenes.registerScene(scenes::kFileLevel, buildFileLevelScene);
    scenes.registerScene(scenes::kEditor, buildEditorScene);
    scenes.registerScene(scenes::kFileCourse, buildFileCourseScene);
    // Test scenes come after the game's own.
    scenes.registerScene(scenes::kTestTrack,
                         [](platform::Scene& s) { buildRidingScene(s, "levels/testtrack.json"); });
    scenes.registerScene(scenes::kTest, buildServicesTestScene);
    scenes.registerScene(scenes::kDialogTest, buildDialogTestScene);
    scenes.registerScene(scenes::kAdsTest, buildAdsTestScene);
}

}  // namespace game
