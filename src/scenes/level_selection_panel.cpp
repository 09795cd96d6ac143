// The level selection: a button per level on a grid, the way back, and the lock dialog.

#include <string>

#include "platform/core/game_object.hpp"
#include "progress/keys.hpp"
#include "scenes/menu_parts.hpp"
#include "scenes/ui_builder.hpp"

namespace game::menu_parts {

using platform::GameObject;
using platform::Ref;
using platform::Scene;

namespace {

/// Level `n`'s button in a grid of five columns; its lock image is its first child.
platform::Button& buildLevelButton(Scene& scene, GameObject& panel, Ref<Levelselection> levels,
                                   int n) {
    constexpr int kColumns = 5;
    const int col = (n - 1) % kColumns, row = (n - 1) / kColumns;
    const std::string name = "Level" + std::to_string(n) + "Button";
    GameObject& object = scene.createObject(name, &panel);
    auto& button = object.addComponent<platform::Button>();
    button.rect = ui::rectOf({.offset = {static_cast<float>(col - 2) * 190.0f,
                                         static_cast<float>(row - 1) * 140.0f + 10.0f},
                              .size = {160, 116}});
    // The lock image must be the button's first child: the panel hides child 0.
    ui::panel(scene, &object, "Lock", {.size = {160, 116}}, kLockShade);
    ui::label(scene, &object, name + "Label", {.size = {160, 116}}, std::to_string(n), 52.0f);
    button.onClick.add("LoadLevel", [levels, n] { levels->LoadLevel(std::to_string(n)); });
    return button;
}

}  // namespace

LevelObjects buildLevelPanel(Scene& scene, MenuObjects& menu, Ref<Levelselection> levels) {
    LevelObjects objects{};
    objects.panel = &ui::panel(scene, menu.canvas, "LevelSelectionPanel", {.size = {1280, 720}},
                               {0.04f, 0.05f, 0.09f, 0.92f}, false);
    auto& title = ui::label(scene, objects.panel, "LevelTitle",
                            {.anchor = {0.5f, 0.0f}, .offset = {0, 70}, .size = {800, 80}},
                            "SELECT LEVEL", 56.0f);
    title.color = kAccent;
    for (int n = 1; n <= keys::kLevelCount; ++n)
        objects.buttons.push_back(&buildLevelButton(scene, *objects.panel, levels, n));
    auto& back =
        ui::button(scene, objects.panel, "LevelBackButton",
                   {.anchor = {0.0f, 1.0f}, .offset = {120, -60}, .size = {200, 70}}, "BACK");
    back.onClick.add(levels, "BackButton", &Levelselection::BackButton);
    objects.back = &back.gameObject();
    buildLockDialog(scene, *menu.canvas, levels, objects);
    return objects;
}

}  // namespace game::menu_parts
