#pragma once
// The builder of the level editor's scene, "Editor" (editor_scene.cpp, level_editor.hpp).

#include "platform/core/scene.hpp"

namespace game {

void buildEditorScene(platform::Scene& scene);

}  // namespace game
