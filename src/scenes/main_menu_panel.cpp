// The main menu's panel: the title, the way on (play, garage, levels), the corner column, the
// more-games strip; its dialogs come from menu_dialogs.cpp. And the loading panel of the menu.

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "progress/deployment_settings.hpp"
#include "progress/scene_names.hpp"
#include "scenes/menu_parts.hpp"
#include "scenes/ui_builder.hpp"

namespace game::menu_parts {

using platform::GameObject;
using platform::Ref;
using platform::Scene;
using ui::Place;

namespace {

/// The loading panel empties its bar each time it comes up (the screens only ever raise it).
class LoadingBarReset : public platform::Behaviour<LoadingBarReset> {
  public:
    Ref<platform::Slider> bar;
    void onEnable() override {
        if (auto* b = bar.get()) b->setValue(0.0f);
    }
};

void buildTitle(Scene& scene, GameObject& panel) {
    auto& title = ui::label(scene, &panel, "MenuTitle",
                            {.anchor = {0.5f, 0.0f}, .offset = {0, 120}, .size = {1000, 120}},
                            deploymentSettings().gameTitle, 88.0f);
    title.color = kAccent;
    ui::label(scene, &panel, "MenuSubtitle",
              {.anchor = {0.5f, 0.0f}, .offset = {0, 200}, .size = {900, 44}},
              "Fifteen levels. Eight bikes. No second chances.", 26.0f);
}

/// Play, and the two ways on that skip the play dialog. Returns the play button.
platform::Button& buildWayOn(Scene& scene, GameObject& panel, Ref<MainMenu> menu) {
    auto& play =
        ui::button(scene, &panel, "PlayButton", {.offset = {0, 0}, .size = {320, 96}}, "PLAY");
    ui::button(scene, &panel, "GarageButton", {.offset = {-180, 110}, .size = {320, 76}}, "GARAGE")
        .onClick.add(menu, "GotoGarage", &MainMenu::GotoGarage);
    ui::button(scene, &panel, "MissionModeButton", {.offset = {180, 110}, .size = {320, 76}},
               "LEVELS")
        .onClick.add(menu, "MissionModBtn", &MainMenu::MissionModBtn);
    // The course mode's way in (course_selection_panel.cpp binds it).
    ui::button(scene, &panel, "CourseModeButton", {.offset = {0, 200}, .size = {320, 76}},
               "COURSES");
    return play;
}

/// The corner column, clear of the banner along the bottom: the editor, rating, the social page,
/// leaving.
/// Returns the quit button (the exit dialog is bound to it).
platform::Button& buildCornerColumn(Scene& scene, GameObject& panel, Ref<MainMenu> menu) {
    auto at = [](float dy) {
        return Place{.anchor = {1.0f, 0.5f}, .offset = {-110, dy}, .size = {170, 60}};
    };
    // The level editor, over the corner column.
    ui::button(scene, &panel, "EditorButton", at(-80), "EDITOR")
        .onClick.add("the level editor",
                     [] { platform::engine().scenes().loadScene(scenes::kEditor); });
    ui::button(scene, &panel, "RateButton", at(0), "RATE")
        .onClick.add(menu, "RateUsButton", &MainMenu::RateUsButton);
    ui::button(scene, &panel, "FacebookButton", at(80), "FOLLOW")
        .onClick.add(menu, "facebook", &MainMenu::facebook);
    return ui::button(scene, &panel, "QuitButton", at(160), "QUIT");
}

/// The more-games strip goes with the main panel, and stays down for good once the player has
/// gone to the levels.
GameObject& buildMoreApps(Scene& scene, GameObject& panel, Ref<MainMenu> menu) {
    GameObject& strip =
        ui::panel(scene, &panel, "MoreAppsPanel",
                  {.anchor = {0.0f, 1.0f}, .offset = {190, -50}, .size = {340, 70}}, kBar);
    ui::button(scene, &strip, "MoreGamesButton", {.size = {320, 56}}, "MORE GAMES")
        .onClick.add(menu, "MoreApssFun", &MainMenu::MoreApssFun);
    return strip;
}

}  // namespace

MenuObjects buildMainPanel(Scene& scene, Ref<MainMenu> menu) {
    MenuObjects objects{};
    objects.canvas = &scene.createObject("Canvas");
    objects.mainPanel =
        &ui::panel(scene, objects.canvas, "MainMenuPanel", {.size = {1280, 720}}, kBackdrop);
    GameObject& panel = *objects.mainPanel;
    buildTitle(scene, panel);
    platform::Button& play = buildWayOn(scene, panel, menu);
    objects.playButton = &play.gameObject();
    platform::Button& quit = buildCornerColumn(scene, panel, menu);
    objects.moreApps = &buildMoreApps(scene, panel, menu);
    objects.garageDialog = &buildPlayDialog(scene, panel, menu, play);
    objects.rateDialog = &buildRateDialog(scene, *objects.canvas, menu);
    objects.exitDialog = &buildExitDialog(scene, *objects.canvas, menu, quit);
    return objects;
}

void buildLoading(Scene& scene, MenuObjects& menu) {
    auto loading = ui::loadingPanel(scene, menu.canvas, {0.02f, 0.02f, 0.04f, 1.0f});
    loading.text.color = kAccent;
    menu.loading = &loading.panel;
    menu.loadingBar = &loading.bar;
    menu.loading->addComponent<LoadingBarReset>().bar = *menu.loadingBar;
}

}  // namespace game::menu_parts
