// The level selection: a button per level on a grid, each over its level's picture and with
// SHOW ME under it (the level's proof ridden as a demo), the way back, and the lock dialog.

#include <exception>
#include <memory>
#include <string>

#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/widgets.hpp"
#include "progress/keys.hpp"
#include "riding/demo_ride.hpp"
#include "scenes/level_data.hpp"
#include "scenes/level_thumbnail.hpp"
#include "scenes/menu_parts.hpp"
#include "scenes/ui_builder.hpp"

namespace game::menu_parts {

using platform::GameObject;
using platform::Ref;
using platform::Scene;

namespace {

constexpr glm::vec2 kButtonSize{160, 116};

/// Level `n`'s picture, under its button at `at`; a level whose file cannot be read has none
/// (opening it shows what is wrong).
void buildThumbnail(Scene& scene, GameObject& panel, int n, glm::vec2 at) {
    platform::Texture picture;
    try {
        picture = levelThumbnail(loadLevelData(n), 160, 116);
    } catch (const std::exception& e) {
        platform::log::warn("Menu", "No picture for level {}: {}", n, e.what());
        return;
    }
    GameObject& object = ui::panel(scene, &panel, "Level" + std::to_string(n) + "Picture",
                                   {.offset = at, .size = kButtonSize}, {1, 1, 1, 1});
    object.getComponent<platform::Image>()->texture =
        std::make_shared<const platform::Texture>(std::move(picture));
}

/// SHOW ME under level `n`'s button: its proof ridden as a demo.
void buildShowMe(Scene& scene, GameObject& panel, int n, glm::vec2 at) {
    auto& showMe = ui::button(scene, &panel, "Level" + std::to_string(n) + "ShowMe",
                              {.offset = at + glm::vec2(0, 72), .size = {160, 26}}, "SHOW ME");
    showMe.onClick.add("ShowMe", [n] {
        DemoRide::request(n);
        platform::engine().scenes().loadScene("Level" + std::to_string(n));
    });
}

/// Level `n`'s button in a grid of five columns; its lock image is its first child.
platform::Button& buildLevelButton(Scene& scene, GameObject& panel, Ref<Levelselection> levels,
                                   int n) {
    constexpr int kColumns = 5;
    const int col = (n - 1) % kColumns, row = (n - 1) / kColumns;
    const std::string name = "Level" + std::to_string(n) + "Button";
    const glm::vec2 at{static_cast<float>(col - 2) * 190.0f,
                       static_cast<float>(row - 1) * 150.0f + 5.0f};
    buildThumbnail(scene, panel, n, at);
    GameObject& object = scene.createObject(name, &panel);
    auto& button = object.addComponent<platform::Button>();
    button.rect = ui::rectOf({.offset = at, .size = kButtonSize});
    // The lock image must be the button's first child: the panel hides child 0.
    ui::panel(scene, &object, "Lock", {.size = {160, 116}}, kLockShade);
    ui::label(scene, &object, name + "Label", {.size = {160, 116}}, std::to_string(n), 52.0f);
    button.onClick.add("LoadLevel", [levels, n] { levels->LoadLevel(std::to_string(n)); });
    buildShowMe(scene, panel, n, at);
    return button;
}

}  // namespace

LevelObjects buildLevelPanel(Scene& scene, MenuObjects& menu, Ref<Levelselection> levels) {
    LevelObjects objects{};
    objects.panel = &ui::panel(scene, menu.canvas, "LevelSelectionPanel", {.size = {1280, 720}},
                               {0.04f, 0.05f, 0.09f, 0.92f}, false);
    auto& title = ui::label(scene, objects.panel, "LevelTitle",
                            {.anchor = {0.5f, 0.0f}, .offset = {0, 70}, .size = {800, 80}},
                            "SELECT LEVEL", 52.0f);
    title.color = kAccent;
    for (int n = 1; n <= keys::kLevelCount; ++n)
        objects.buttons.push_back(&buildLevelButton(scene, *objects.panel, levels, n));
    auto& back =
        ui::button(scene, objects.panel, "LevelBackButton",
                   {.anchor = {0.0f, 1.0f}, .offset = {120, -60}, .size = {200, 70}}, "BACK");
    back.onClick.add(levels, "BackButton", &Levelselection::BackButton);
    objects.back = &back.gameObject();
    buildPackChoice(scene, objects, levels);
    buildLockDialog(scene, *menu.canvas, levels, objects);
    return objects;
}

}  // namespace game::menu_parts
