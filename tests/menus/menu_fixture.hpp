#pragma once
// The "Mainmenu" scene on a fresh engine: open it, walk its panels, read what is shown.

#include <string>

#include "menus/level_selection.hpp"
#include "menus/main_menu.hpp"
#include "menus/vehicle_selection.hpp"
#include "platform/core/game_object.hpp"
#include "platform/services/local_ads_sdk.hpp"
#include "platform/store/progress_store.hpp"
#include "platform/ui/widgets.hpp"
#include "progress/scene_names.hpp"
#include "scenes/menu_scenes.hpp"
#include "support/test_engine.hpp"

namespace menu_testing {

class MenuTest : public testing_support::EngineTest {
  protected:
    /// Opens the menu scene (the full garage unless told) and runs its first frame.
    void openMenu(game::GarageVariant garage = game::GarageVariant::Full) {
        if (!engine().scenes().hasScene(game::scenes::kMainmenu)) registerGameScenes();
        if (garage == game::GarageVariant::Compact) {
            engine().scenes().registerScene("CompactMenu", [](platform::Scene& s) {
                game::buildMainmenuScene(s, game::GarageVariant::Compact);
            });
            ASSERT_TRUE(engine().scenes().switchNow("CompactMenu"));
        } else {
            ASSERT_TRUE(engine().scenes().switchNow(game::scenes::kMainmenu));
        }
        frames(1);
    }
    /// A new launch of the game on the same store, straight into the menu.
    void relaunchIntoMenu() {
        relaunch();
        openMenu();
    }

    bool shown(const std::string& name) { return engine().find(name) != nullptr; }
    int stored(const char* key) { return store().getInt(key); }
    int stored(const std::string& key) { return store().getInt(key); }
    platform::LocalAdsSdk& sdk() { return dynamic_cast<platform::LocalAdsSdk&>(engine().ads()); }

    template <class T>
    T& component(const std::string& objectName) {
        platform::GameObject* o = engine().scenes().active().findIncludingInactive(objectName);
        if (!o || !o->getComponent<T>()) throw std::runtime_error("no component on " + objectName);
        return *o->getComponent<T>();
    }
    game::MainMenu& menu() { return component<game::MainMenu>("MainMenuScript"); }
    game::Levelselection& levels() {
        return component<game::Levelselection>("LevelSelectionScript");
    }
    game::VehicleSelection& garage() {
        return component<game::VehicleSelection>("VehicleSelectionScript");
    }
    std::string text(const std::string& label) { return component<platform::Text>(label).text; }

    /// Main menu to the level selection (4 s behind the loading panel).
    void goToLevels() {
        press("MissionModeButton");
        seconds(4.1);
        ASSERT_TRUE(shown("LevelSelectionPanel"));
    }
    /// Main menu to the garage (4 s behind the loading panel), and its first frame.
    void goToGarage() {
        press("GarageButton");
        seconds(4.1);
        ASSERT_TRUE(shown("VehicleSelectionPanel"));
    }
    /// Browses the garage with its buttons until `slot` is on show.
    void browseTo(int slot) {
        for (int guard = 0; guard < 10 && garageSlot() != slot; ++guard) {
            press(slot < garageSlot() ? "GarageLeftButton" : "GarageRightButton");
            frames(1);
        }
        ASSERT_EQ(garageSlot(), slot);
    }
    int garageSlot() {
        return component<game::GarageScreen>("VehicleSelectionScript").activeObjectIdx;
    }
};

}  // namespace menu_testing
