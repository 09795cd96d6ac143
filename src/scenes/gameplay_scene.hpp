#pragma once
// "Gameplay", the course scene: all fifteen course levels at once, each a group of objects of its
// own, run by HudCameraScript on the level stored in "Level" (gameplay_parts.hpp has the pieces).

#include "platform/core/scene.hpp"

namespace game {

void buildGameplayScene(platform::Scene& scene);

}  // namespace game
