#pragma once
// Small helpers the scene builders use to lay out panels, labels and buttons.

#include <string>

#include <glm/glm.hpp>

#include "platform/core/scene.hpp"
#include "platform/ui/widgets.hpp"

namespace game::ui {

struct Place {
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 offset{0.0f};
    glm::vec2 size{200.0f, 60.0f};
    glm::vec2 pivot{0.5f, 0.5f};
};

inline platform::Rect rectOf(const Place& p) {
    return {.anchor = p.anchor, .pivot = p.pivot, .offset = p.offset, .size = p.size};
}

/// A panel: an object with a coloured Image, shown or hidden as a whole.
platform::GameObject& panel(platform::Scene& scene, platform::GameObject* parent, std::string name,
                            Place place, glm::vec4 color, bool active = true);
platform::Text& label(platform::Scene& scene, platform::GameObject* parent, std::string name,
                      Place place, std::string text, float fontSize = 28.0f, bool active = true);
platform::Button& button(platform::Scene& scene, platform::GameObject* parent, std::string name,
                         Place place, std::string caption);

/// The loading panel every scene hand-over shows: a full-screen backdrop (hidden at first) with
/// "LOADING..." and the progress bar "LoadingBar" (0 to 100).
struct LoadingPanel {
    platform::GameObject& panel;
    platform::Text& text;
    platform::Slider& bar;
};
LoadingPanel loadingPanel(platform::Scene& scene, platform::GameObject* parent, glm::vec4 backdrop);

}  // namespace game::ui
