/*
 * Builds ready-placed UI widgets: each helper creates a scene object under the given parent, adds
 * one component to it and turns the Place into a rect through rectOf. The loading panel is
 * assembled from the panel and label helpers plus a slider of its own, and hands back references
 * to the parts a scene has to update.
 */
#include "scenes/ui_builder.hpp"

namespace game::ui {

platform::GameObject& panel(platform::Scene& scene, platform::GameObject* parent, std::string name,
                            Place place, glm::vec4 color, bool active) {
    platform::GameObject& object = scene.createObject(std::move(name), parent);
    auto& image = object.addComponent<platform::Image>();
    image.rect = rectOf(place);
    image.color = color;
    object.setActive(active);
    return object;
}

platform::Text& label(platform::Scene& scene, platform::GameObject* parent, std::string name,
                      Place place, std::string text, float fontSize, bool active) {
    platform::GameObject& object = scene.createObject(std::move(name), parent);
    auto& t = object.addComponent<platform::Text>();
    t.rect = rectOf(place);
    t.text = std::move(text);
    t.fontSize = fontSize;
    object.setActive(active);
    return t;
}

platform::Button& button(platform::Scene& scene, platform::GameObject* parent, std::string name,
                         Place place, std::string caption) {
    platform::GameObject& object = scene.createObject(name, parent);
    auto& b = object.addComponent<platform::Button>();
    b.rect = rectOf(place);
    // The label hangs under the button's object and takes only its size, keeping the centred
    // anchor and pivot and zero offset even when the button itself is placed elsewhere. `name` was
    // copied, not moved, above because it is needed again here: "Play" gives a child "PlayLabel".
    label(scene, &object, name + "Label", {.size = place.size}, std::move(caption), 26.0f);
    return b;
}

LoadingPanel loadingPanel(platform::Scene& scene, platform::GameObject* parent,
                          glm::vec4 backdrop) {
    // The `ui::` is needed because the new local `panel` already hides the function of that name.
    platform::GameObject& panel =
        ui::panel(scene, parent, "Loading", {.size = {1280, 720}}, backdrop, false);
    platform::Text& text = label(scene, &panel, "LoadingText",
                                 {.offset = {0, -40}, .size = {500, 60}}, "LOADING...", 40.0f);
    platform::GameObject& barObject = scene.createObject("LoadingBar", &panel);
    auto& bar = barObject.addComponent<platform::Slider>();
    bar.rect = rectOf({.offset = {0, 40}, .size = {600, 24}});
    bar.minValue = 0.0f;
    bar.maxValue = 100.0f;
    return {panel, text, bar};
}

}  // namespace game::ui
