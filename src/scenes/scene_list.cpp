#include "scenes/scene_list.hpp"

#include "progress/keys.hpp"
#include "progress/scene_names.hpp"
#include "scenes/level_scene.hpp"
#include "scenes/menu_stand_ins.hpp"

namespace game {

void registerScenes(platform::SceneManager& scenes) {
    scenes.registerScene(scenes::kSplash, buildSplashScene);
    scenes.registerScene(scenes::kMainmenu, buildMainmenuStandIn);
    for (int n = 1; n <= keys::kLevelCount; ++n)
        scenes.registerScene(scenes::level(n), [n](platform::Scene& s) { buildLevelScene(s, n); });
    scenes.registerScene(scenes::kGameOver, buildGameOverStandIn);
    // Test scenes come after the game's own.
    scenes.registerScene(scenes::kTestTrack, [](platform::Scene& s) {
        buildRidingScene(s, "levels/testtrack.json");
    });
}

}  // namespace game
