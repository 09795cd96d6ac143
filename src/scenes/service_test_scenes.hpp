#pragma once
// The services' developer scenes (outside the game's flow; services/test_scene_names.hpp):
// "DialogTest" carries the dialog panel GuiManager, "AdsTest" the ads panel DemoScene with a
// button for the medium rectangle, and "Test" the social game service's and the share sheet's
// buttons and a native ad panel.

#include "platform/core/scene.hpp"

namespace game {

void buildDialogTestScene(platform::Scene& scene);
void buildAdsTestScene(platform::Scene& scene);
void buildServicesTestScene(platform::Scene& scene);

}  // namespace game
