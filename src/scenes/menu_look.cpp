// What every panel of the menu is made of: its sounds, its showroom shapes, its dialogs.

#include "platform/core/game_object.hpp"
#include "scenes/menu_parts.hpp"
#include "scenes/sound_bank.hpp"
#include "scenes/ui_builder.hpp"

namespace game::menu_parts {

using platform::GameObject;
using platform::Ref;
using platform::Scene;

// Supplies the menu builders with shared pieces: two clips from the sound bank, coloured shapes,
// show-or-hide button wiring and a standard dialog. dialog() makes a shade with the box as its
// first child, and dialogBox() later finds the box by that position alone, so a caller keeps just
// the shade and hangs its buttons on what dialogBox() returns.
platform::ClipRef clickClip() {
    return soundBank().click;
}
platform::ClipRef browseClip() {
    return soundBank().browse;
}

// The size goes to the renderer and not to the transform's scale, so it does not stretch objects
// parented under the shape.
platform::MeshRenderer& mesh(Scene& scene, GameObject& parent, std::string name,
                             platform::Primitive shape, glm::vec3 size, glm::vec3 at,
                             glm::vec4 color) {
    GameObject& o = scene.createObject(std::move(name), &parent);
    o.transform().setLocalPosition(at);
    auto& renderer = o.addComponent<platform::MeshRenderer>();
    renderer.shape = shape;
    renderer.size = size;
    renderer.color = color;
    return renderer;
}

void toggles(platform::Button& button, std::string what, GameObject& object, bool show) {
    // The handler outlives this call, so it holds its own Ref and a copy of `show` instead of
    // references to the parameters.
    Ref<GameObject> target(object);
    button.onClick.add(std::move(what), [target, show] { target->setActive(show); });
}

GameObject& dialog(Scene& scene, GameObject& canvas, std::string name, glm::vec2 size,
                   std::string title, std::string body) {
    // A full-screen shade under the box keeps the dialog readable over any panel.
    GameObject& shade =
        ui::panel(scene, &canvas, name, {.size = {1280, 720}}, {0.0f, 0.0f, 0.0f, 0.5f}, false);
    GameObject& box = ui::panel(scene, &shade, name + "Box", {.size = size}, kDialog);
    auto& heading =
        ui::label(scene, &box, name + "Title",
                  {.anchor = {0.5f, 0.0f}, .offset = {0, 45}, .size = {size.x - 40, 56}},
                  std::move(title), 40.0f);
    heading.color = kAccent;
    ui::label(scene, &box, name + "Text", {.offset = {0, -15}, .size = {size.x - 60, 90}},
              std::move(body), 26.0f);
    return shade;
}

// front() needs a child to exist: pass a shade made by dialog(), and add nothing to it ahead of
// the box.
GameObject& dialogBox(GameObject& dialogShade) {
    return dialogShade.transform().children().front()->gameObject();
}

}  // namespace game::menu_parts
