#pragma once
// "Gameplay", the course scene: all fifteen course levels at once, each a group of objects of its
// own, run by HudCameraScript on the level stored in "Level" (gameplay_parts.hpp has the pieces).

#include "platform/core/scene.hpp"

namespace game {

void buildGameplayScene(platform::Scene& scene);
/// The course scene holding one course, the course file the store's "LevelFile" names
/// ("FileCourse"), ridden as course level 1 ("Level" = 1): it pays nothing and keeps its records
/// by its content.
void buildFileCourseScene(platform::Scene& scene);

}  // namespace game
