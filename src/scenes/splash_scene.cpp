// The splash (build position 0): the title card that moves on to the menu after 4 s.

#include "menus/splash.hpp"
#include "platform/core/game_object.hpp"
#include "scenes/common_objects.hpp"
#include "scenes/menu_parts.hpp"
#include "scenes/menu_scenes.hpp"
#include "scenes/splash_logo.hpp"
#include "scenes/ui_builder.hpp"

namespace game {

// Everything drawn hangs under the one card, which itself sits under the canvas, so the offsets
// below are relative to the card.
void buildSplashScene(platform::Scene& scene) {
    using menu_parts::kAccent;
    addCommonObjects(scene);
    platform::GameObject& canvas = scene.createObject("Canvas");
    platform::GameObject& card = ui::panel(scene, &canvas, "SplashPanel", {.size = {1280, 720}},
                                           {0.03f, 0.04f, 0.08f, 1.0f});
    // The accent tints the wheel's rim and hub, the title and the thicker stripe alike. The
    // stripes end near offset 90, so the tagline at 140 clears them.
    addSplashLogo(scene, card, kAccent);
    ui::label(scene, &card, "Tagline", {.offset = {0, 140}, .size = {900, 60}},
              "Ride it. Jump it. Don't touch the ground.", 30.0f);
    // Anchored to the card's bottom edge; the negative offset lifts it 60 units.
    ui::label(scene, &card, "SplashLoading",
              {.anchor = {0.5f, 1.0f}, .offset = {0, -60}, .size = {400, 40}}, "LOADING...", 24.0f);
    scene.createObject("Splash").addComponent<splash>();
}

}  // namespace game
