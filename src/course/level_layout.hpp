#pragma once
// LevelLayout: on a course level's group. The course scene has one set of spawn poses (the
// run manager's Spawnpoints) and one set of drop poses (the vehicle's ItemsDrop) for all its
// levels; when a level's group is shown, this puts them where that level has them, and gives the
// scene that level's sky and the HUD its title, before the run manager places the bicycle.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/widgets.hpp"

namespace game {

class LevelLayout : public platform::Behaviour<LevelLayout> {
  public:
    /// An object of the scene and where this level wants it.
    struct Placement {
        platform::Ref<platform::GameObject> object;
        glm::vec3 position{0.0f};
        glm::vec3 eulerDegrees{0.0f};
    };
    std::vector<Placement> placements;

    /// A label of the scene and this level's text for it (the objective's title).
    struct Label {
        platform::Ref<platform::Text> text;
        std::string value;
    };
    std::vector<Label> texts;

    /// The scene's look and this level's values for it.
    platform::Ref<platform::RenderSettings> look;
    platform::RenderSettings sky;

    void onEnable() override;
};

}  // namespace game
