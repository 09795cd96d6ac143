// A riding scene's settings panel and controls overlay: the pause menu opens either, and the
// overlay shows by itself on the player's first ride.

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/store/progress_store.hpp"
#include "records/replay_player.hpp"
#include "scenes/records_panels.hpp"
#include "scenes/settings_panel.hpp"
#include "scenes/ui_builder.hpp"
#include "settings/controls_overlay.hpp"

namespace game {

using platform::GameObject;
using platform::Ref;
using platform::Scene;

void addRideOptions(Scene& scene, FreeModeGameManager& manager) {
    // Over the HUD, the pause menu among it, so that each covers what it opens from.
    const bool firstRide =
        platform::engine().store().getInt(keys::kControlsSeen) == 0 && !ReplayPlayer::current();
    GameObject& overlay = buildControlsOverlay(scene, nullptr, firstRide);
    GameObject& settings = buildSettingsPanel(scene, nullptr);
    GameObject* pause = manager.pauseMenu.get();
    if (!pause) return;
    struct Opens {
        const char* name;
        float x;
        const char* caption;
        GameObject& panel;
    };
    for (const Opens& o : {Opens{"PauseSettingsButton", -112, "SETTINGS", settings},
                           Opens{"PauseControlsButton", 112, "CONTROLS", overlay}}) {
        ui::button(scene, pause, o.name, {.offset = {o.x, 172}, .size = {210, 52}}, o.caption)
            .onClick.add(std::string("show ") + o.panel.name,
                         [p = Ref<GameObject>(o.panel)] { p->setActive(true); });
    }
}

}  // namespace game
