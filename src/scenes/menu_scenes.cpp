#include "scenes/menu_scenes.hpp"

// Contents:
//   look          colours and the display bikes of the showroom
//   splash        the title card that moves on to the menu after 4 s
//   main menu     the hub panel, its dialogs and the loading panel
//   garage        the garage panel, its dialogs and the bikes on show
//   levels        the level selection panel and its lock dialog
//   assembly      the script objects and their wiring

#include <algorithm>
#include <string>
#include <vector>

#include "menus/level_selection.hpp"
#include "menus/main_menu.hpp"
#include "menus/splash.hpp"
#include "menus/vehicle_selection.hpp"
#include "menus/viewer_controls.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/synth.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "progress/deployment_settings.hpp"
#include "progress/keys.hpp"
#include "scenes/common_objects.hpp"
#include "scenes/data_fault_screen.hpp"
#include "scenes/ui_builder.hpp"
#include "scenes/vehicle_data.hpp"

namespace game {

using platform::GameObject;
using platform::Ref;
using platform::Scene;
using ui::Place;

namespace {

// --- look ------------------------------------------------------------------------------------

const glm::vec4 kBackdrop{0.04f, 0.05f, 0.09f, 0.62f};
const glm::vec4 kDialog{0.07f, 0.09f, 0.15f, 0.96f};
const glm::vec4 kBar{0.02f, 0.03f, 0.06f, 0.78f};
const glm::vec4 kAccent{0.96f, 0.55f, 0.12f, 1.0f};
const glm::vec4 kLockShade{0.0f, 0.0f, 0.0f, 0.55f};
const glm::vec4 kClear{0.0f};
const glm::vec4 kGold{1.0f, 0.84f, 0.25f, 1.0f};

platform::ClipRef clickClip() {
    return platform::synth::tone("click", 1200.0f, 0.05f);
}
platform::ClipRef browseClip() {
    return platform::synth::tone("browse", 800.0f, 0.07f, 0.4f);
}

platform::MeshRenderer& mesh(Scene& scene, GameObject& parent, std::string name,
                             platform::Primitive shape, glm::vec3 size, glm::vec3 at,
                             glm::vec4 color) {
    GameObject& o = scene.createObject(std::move(name), &parent);
    o.transform().setLocalPosition(at);
    auto& m = o.addComponent<platform::MeshRenderer>();
    m.shape = shape;
    m.size = size;
    m.color = color;
    return m;
}

/// A bike for looking at: the shapes of the riding bike in its colours, no physics. It faces +x
/// inside `turntable`, wheels on y = 0.
void displayBike(Scene& scene, GameObject& turntable, const VehicleDef& def) {
    using platform::Primitive;
    const float r = def.wheelRadius;
    const float half = def.wheelBase * 0.5f;
    const glm::vec4 paint{def.color, 1.0f};
    const glm::vec4 rubber{0.08f, 0.08f, 0.09f, 1.0f};
    const glm::vec4 rider{def.riderColor, 1.0f};
    for (auto [name, x] : {std::pair{"RearWheel", -half}, std::pair{"FrontWheel", half}}) {
        auto& w = mesh(scene, turntable, name, Primitive::Cylinder, {2 * r, 0.14f, 2 * r},
                       {x, r, 0}, rubber);
        w.transform().setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    }
    mesh(scene, turntable, "Frame", Primitive::Box, {def.wheelBase * 0.8f, 0.28f, 0.24f},
         {0, r + 0.32f, 0}, paint);
    mesh(scene, turntable, "Tank", Primitive::Box, {0.42f, 0.2f, 0.3f}, {0.18f, r + 0.52f, 0},
         paint);
    auto& fork = mesh(scene, turntable, "Fork", Primitive::Cylinder, {0.07f, 0.62f, 0.07f},
                      {half - 0.12f, r + 0.3f, 0}, {0.75f, 0.75f, 0.78f, 1.0f});
    fork.transform().setLocalRotation(glm::angleAxis(glm::radians(-22.0f), glm::vec3(0, 0, 1)));
    mesh(scene, turntable, "Seat", Primitive::Box, {0.46f, 0.08f, 0.26f}, {-0.22f, r + 0.5f, 0},
         rubber);
    mesh(scene, turntable, "RiderBody", Primitive::Capsule, {0.3f, 0.62f, 0.3f},
         {-0.12f, r + 0.92f, 0}, rider);
    mesh(scene, turntable, "RiderHead", Primitive::Sphere, {0.26f, 0.26f, 0.26f},
         {0.0f, r + 1.34f, 0}, {0.95f, 0.95f, 0.97f, 1.0f});
}

// --- splash ----------------------------------------------------------------------------------

}  // namespace

void buildSplashScene(Scene& scene) {
    addAdsFacade(scene);
    const auto& settings = deploymentSettings();
    GameObject& canvas = scene.createObject("Canvas");
    GameObject& card = ui::panel(scene, &canvas, "SplashPanel", {.size = {1280, 720}},
                                 {0.03f, 0.04f, 0.08f, 1.0f});
    ui::panel(scene, &card, "SplashStripe", {.offset = {0, 40}, .size = {1280, 6}}, kAccent);
    auto& title = ui::label(scene, &card, "Title", {.offset = {0, -60}, .size = {1000, 140}},
                            settings.gameTitle, 96.0f);
    title.color = kAccent;
    ui::label(scene, &card, "Tagline", {.offset = {0, 90}, .size = {900, 60}},
              "Ride it. Jump it. Don't touch the ground.", 30.0f);
    ui::label(scene, &card, "SplashLoading",
              {.anchor = {0.5f, 1.0f}, .offset = {0, -60}, .size = {400, 40}}, "LOADING...", 24.0f);
    scene.createObject("Splash").addComponent<splash>();
}

namespace {

// --- main menu -------------------------------------------------------------------------------

/// Binds a button to showing or hiding an object (plain scene wiring, no game logic).
void toggles(platform::Button& button, std::string what, GameObject& object, bool show) {
    Ref<GameObject> target(object);
    button.onClick.add(std::move(what), [target, show] { target->setActive(show); });
}

/// Turns the showroom camera while its object (the garage panel) is shown.
class ShowroomTurn : public platform::Behaviour<ShowroomTurn> {
  public:
    Ref<MouseOrbitScript> orbit;
    float degreesPerFrame = 0.15f;
    void onEnable() override {
        if (auto* o = orbit.get()) o->rotateSpeed = degreesPerFrame;
    }
    void onDisable() override {
        if (auto* o = orbit.get()) o->rotateSpeed = 0.0f;
    }
};

/// The loading panel empties its bar each time it comes up (the screens only ever raise it).
class LoadingBarReset : public platform::Behaviour<LoadingBarReset> {
  public:
    Ref<platform::Slider> bar;
    void onEnable() override {
        if (auto* b = bar.get()) b->setValue(0.0f);
    }
};

GameObject& dialog(Scene& scene, GameObject& canvas, std::string name, glm::vec2 size,
                   std::string title, std::string body) {
    // A full-screen shade under the box keeps the dialog readable over any panel.
    GameObject& shade =
        ui::panel(scene, &canvas, name, {.size = {1280, 720}}, {0.0f, 0.0f, 0.0f, 0.5f}, false);
    GameObject& box = ui::panel(scene, &shade, name + "Box", {.size = size}, kDialog);
    auto& t = ui::label(scene, &box, name + "Title",
                        {.anchor = {0.5f, 0.0f}, .offset = {0, 45}, .size = {size.x - 40, 56}},
                        std::move(title), 40.0f);
    t.color = kAccent;
    ui::label(scene, &box, name + "Text", {.offset = {0, -15}, .size = {size.x - 60, 90}},
              std::move(body), 26.0f);
    return shade;
}

GameObject& dialogBox(GameObject& dialogShade) {
    return dialogShade.transform().children().front()->gameObject();
}

struct MenuObjects {
    GameObject* canvas;
    GameObject* mainPanel;
    GameObject* playButton;
    GameObject* garageDialog;
    GameObject* moreApps;
    GameObject* rateDialog;
    GameObject* exitDialog;
    GameObject* loading;
    platform::Slider* loadingBar;
};

MenuObjects buildMainPanel(Scene& scene, Ref<MainMenu> menu) {
    MenuObjects m{};
    m.canvas = &scene.createObject("Canvas");
    GameObject& canvas = *m.canvas;
    const auto& settings = deploymentSettings();

    m.mainPanel = &ui::panel(scene, &canvas, "MainMenuPanel", {.size = {1280, 720}}, kBackdrop);
    GameObject& panel = *m.mainPanel;
    auto& title = ui::label(scene, &panel, "MenuTitle",
                            {.anchor = {0.5f, 0.0f}, .offset = {0, 120}, .size = {1000, 120}},
                            settings.gameTitle, 88.0f);
    title.color = kAccent;
    ui::label(scene, &panel, "MenuSubtitle",
              {.anchor = {0.5f, 0.0f}, .offset = {0, 200}, .size = {900, 44}},
              "Fifteen courses. One bike. No second chances.", 26.0f);

    auto& play =
        ui::button(scene, &panel, "PlayButton", {.offset = {0, 0}, .size = {320, 96}}, "PLAY");
    m.playButton = &play.gameObject();
    ui::button(scene, &panel, "GarageButton", {.offset = {-180, 110}, .size = {320, 76}}, "GARAGE")
        .onClick.add(menu, "GotoGarage", &MainMenu::GotoGarage);
    ui::button(scene, &panel, "MissionModeButton", {.offset = {180, 110}, .size = {320, 76}},
               "MISSION MODE")
        .onClick.add(menu, "MissionModBtn", &MainMenu::MissionModBtn);

    // The corner column, clear of the banner along the bottom: rating, the social page, leaving.
    auto at = [](float dy) {
        return Place{.anchor = {1.0f, 0.5f}, .offset = {-110, dy}, .size = {170, 60}};
    };
    ui::button(scene, &panel, "RateButton", at(0), "RATE")
        .onClick.add(menu, "RateUsButton", &MainMenu::RateUsButton);
    ui::button(scene, &panel, "FacebookButton", at(80), "FOLLOW")
        .onClick.add(menu, "facebook", &MainMenu::facebook);
    auto& quit = ui::button(scene, &panel, "QuitButton", at(160), "QUIT");

    // The more-games strip goes with the main panel, and stays down for good once the player
    // has gone to the levels.
    m.moreApps =
        &ui::panel(scene, &panel, "MoreAppsPanel",
                   {.anchor = {0.0f, 1.0f}, .offset = {190, -50}, .size = {340, 70}}, kBar);
    ui::button(scene, m.moreApps, "MoreGamesButton", {.size = {320, 56}}, "MORE GAMES")
        .onClick.add(menu, "MoreApssFun", &MainMenu::MoreApssFun);

    // The play button opens a choice of where to go; a course entry joins it here later. The
    // choice belongs to the main panel and goes with it: left on the canvas it would stay over
    // the garage, its buttons bound to a menu that is no longer running.
    m.garageDialog = &dialog(scene, panel, "GarageDialogue", {620, 380}, "READY TO RIDE?",
                             "Pick a bike first, or go straight to the levels.");
    GameObject& choice = dialogBox(*m.garageDialog);
    ui::button(scene, &choice, "DialogGarageButton",
               {.anchor = {0.5f, 1.0f}, .offset = {-150, -110}, .size = {260, 64}}, "GARAGE")
        .onClick.add(menu, "GotoGarage", &MainMenu::GotoGarage);
    ui::button(scene, &choice, "DialogMissionButton",
               {.anchor = {0.5f, 1.0f}, .offset = {150, -110}, .size = {260, 64}}, "LEVELS")
        .onClick.add(menu, "MissionModBtn", &MainMenu::MissionModBtn);
    ui::button(scene, &choice, "DialogMenuButton",
               {.anchor = {0.5f, 1.0f}, .offset = {0, -36}, .size = {260, 56}}, "MENU")
        .onClick.add(menu, "MenuTabFun", &MainMenu::MenuTabFun);
    toggles(play, "show GarageDialogue", *m.garageDialog, true);

    m.rateDialog = &dialog(scene, canvas, "RateUsDialog", {620, 340}, "ENJOYING THE RIDE?",
                           "Give us five stars: it helps more than you think.");
    GameObject& rate = dialogBox(*m.rateDialog);
    ui::button(scene, &rate, "RateNowButton",
               {.anchor = {0.5f, 1.0f}, .offset = {-140, -60}, .size = {240, 64}}, "RATE NOW")
        .onClick.add(menu, "RateUsButton", &MainMenu::RateUsButton);
    toggles(ui::button(scene, &rate, "RateLaterButton",
                       {.anchor = {0.5f, 1.0f}, .offset = {140, -60}, .size = {240, 64}}, "LATER"),
            "hide RateUsDialog", *m.rateDialog, false);

    m.exitDialog = &dialog(scene, canvas, "ExitDialog", {560, 320}, "LEAVING ALREADY?",
                           "Your bikes and cash are saved.");
    GameObject& exit = dialogBox(*m.exitDialog);
    ui::button(scene, &exit, "ExitYesButton",
               {.anchor = {0.5f, 1.0f}, .offset = {-130, -60}, .size = {220, 64}}, "YES")
        .onClick.add(menu, "ExitDialogYesButton", &MainMenu::ExitDialogYesButton);
    ui::button(scene, &exit, "ExitNoButton",
               {.anchor = {0.5f, 1.0f}, .offset = {130, -60}, .size = {220, 64}}, "NO")
        .onClick.add(menu, "ExitDialogNoButton", &MainMenu::ExitDialogNoButton);
    toggles(quit, "show ExitDialog", *m.exitDialog, true);
    return m;
}

/// The loading panel every hand-over of the menu shows; created last so it covers the rest.
void buildLoading(Scene& scene, MenuObjects& m) {
    auto loading = ui::loadingPanel(scene, m.canvas, {0.02f, 0.02f, 0.04f, 1.0f});
    loading.text.color = kAccent;
    m.loading = &loading.panel;
    m.loadingBar = &loading.bar;
    m.loading->addComponent<LoadingBarReset>().bar = *m.loadingBar;
}

// --- garage ----------------------------------------------------------------------------------

struct GarageObjects {
    GameObject* panel;
    platform::Text* cash;
    platform::Text* price;  // full garage only
    GameObject* priceCaption;
    GameObject* lockedImage;
    GameObject* left;
    GameObject* right;
    GameObject* buy;
    GameObject* unlockDialog;
    GameObject* insufficientCash;
    GameObject* freeCashOffer;  // full garage only
    GameObject* rewardSuccess;
    GameObject* rewardFail;
    std::vector<GameObject*> cards;
    std::vector<GameObject*> bikes;
};

/// The showroom floor, the bikes on show (one slot object each, inactive) and the camera's view
/// of them. The full garage parks every bike on one spot under an orbiting camera; the compact
/// one lines them up and its camera travels along the line.
void buildShowroom(Scene& scene, GarageVariant variant, int slots, GarageObjects& g,
                   GameObject& camera) {
    GameObject& room = scene.createObject("Showroom");
    mesh(scene, room, "Floor", platform::Primitive::Box, {60, 0.2f, 30}, {0, -0.1f, 0},
         {0.18f, 0.19f, 0.22f, 1.0f});
    mesh(scene, room, "Plinth", platform::Primitive::Cylinder, {3.6f, 0.1f, 3.6f}, {0, 0.05f, 0},
         kAccent * glm::vec4(0.6f, 0.6f, 0.6f, 1.0f));
    GameObject& orbitTarget = scene.createObject("OrbitTarget", &room);
    orbitTarget.transform().setLocalPosition({0.0f, 0.7f, 0.0f});

    const auto& bikes = vehicleCatalogue().motorbikes;
    GameObject& line = scene.createObject("GarageBikes");
    constexpr float kSpacing = 4.0f;
    for (int k = 0; k < slots; ++k) {
        GameObject& slot = scene.createObject("ShowBike" + std::to_string(k + 1), &line);
        if (variant == GarageVariant::Compact)
            slot.transform().setLocalPosition({kSpacing * static_cast<float>(k), 0.1f, 0.0f});
        else
            slot.transform().setLocalPosition({0.0f, 0.1f, 0.0f});
        GameObject& turntable = scene.createObject("Turntable", &slot);
        displayBike(scene, turntable, bikes[static_cast<std::size_t>(k)]);
        if (variant == GarageVariant::Compact) turntable.addComponent<ObjectRotate>().speed = 25.0f;
        slot.setActive(false);
        g.bikes.push_back(&slot);
    }

    if (variant == GarageVariant::Full) {
        camera.transform().setRotation(yawPitch(12.0f, -25.0f));
        auto& orbit = camera.addComponent<MouseOrbitScript>();
        orbit.target = orbitTarget;
        orbit.distance = 4.6f;
        orbit.yMinLimit = 2.0f;
        orbit.yMaxLimit = 35.0f;
        orbit.rotateSpeed = 0.0f;  // see ShowroomTurn
        camera.transform().setPosition(orbitTarget.transform().position() +
                                       yawPitch(12.0f, -25.0f) * glm::vec3(0, 0, -4.6f));
    } else {
        camera.transform().setPosition({0.0f, 1.2f, -4.8f});
    }
}

GarageObjects buildGaragePanel(Scene& scene, MenuObjects& m, GarageVariant variant, int slots,
                               Ref<GarageScreen> garage, Ref<VehicleSelection> full) {
    GarageObjects g{};
    const auto& bikes = vehicleCatalogue().motorbikes;
    g.panel =
        &ui::panel(scene, m.canvas, "VehicleSelectionPanel", {.size = {1280, 720}}, kClear, false);
    GameObject& panel = *g.panel;

    if (variant == GarageVariant::Full) {
        // Drags anywhere on the open view turn the camera; the buttons lie on top of it.
        auto& surface =
            scene.createObject("ViewerSurface", &panel).addComponent<PointerEventTrigger>();
        surface.rect = ui::rectOf({.size = {1280, 720}});
    }

    GameObject& top =
        ui::panel(scene, &panel, "GarageTopBar",
                  {.anchor = {0.5f, 0.0f}, .offset = {0, 45}, .size = {1280, 90}}, kBar);
    auto& title = ui::label(scene, &top, "GarageTitle", {.size = {500, 70}}, "GARAGE", 48.0f);
    title.color = kAccent;
    g.cash =
        &ui::label(scene, &top, "CashText",
                   {.anchor = {1.0f, 0.5f}, .offset = {-150, 0}, .size = {260, 60}}, " $ 0", 36.0f);
    g.cash->color = kGold;

    ui::button(scene, &panel, "GarageBackButton",
               {.anchor = {0.0f, 1.0f}, .offset = {120, -60}, .size = {200, 70}}, "BACK")
        .onClick.add(garage, "BackButtonFun", &GarageScreen::BackButtonFun);
    ui::button(scene, &panel, "GarageNextButton",
               {.anchor = {1.0f, 1.0f}, .offset = {-120, -60}, .size = {200, 70}}, "NEXT")
        .onClick.add(garage, "NextBtnFun", &GarageScreen::NextBtnFun);
    auto& left = ui::button(scene, &panel, "GarageLeftButton",
                            {.anchor = {0.0f, 0.5f}, .offset = {70, 0}, .size = {90, 120}}, "<");
    left.onClick.add(garage, "LeftFun", &GarageScreen::LeftFun);
    g.left = &left.gameObject();
    auto& right = ui::button(scene, &panel, "GarageRightButton",
                             {.anchor = {1.0f, 0.5f}, .offset = {-70, 0}, .size = {90, 120}}, ">");
    right.onClick.add(garage, "RightFun", &GarageScreen::RightFun);
    g.right = &right.gameObject();

    // The lock badge and the unlock button, shown while the bike on show is locked.
    g.lockedImage = &ui::panel(scene, &panel, "LockedImage",
                               {.anchor = {0.5f, 0.0f}, .offset = {0, 135}, .size = {220, 56}},
                               {0.75f, 0.12f, 0.1f, 0.9f}, false);
    ui::label(scene, g.lockedImage, "LockedText", {.size = {220, 64}}, "LOCKED", 34.0f);
    auto& buy =
        ui::button(scene, &panel, "BuyButton",
                   {.anchor = {1.0f, 1.0f}, .offset = {-120, -145}, .size = {200, 70}}, "UNLOCK");
    buy.onClick.add(garage, "showDialogs", &GarageScreen::showDialogs);
    g.buy = &buy.gameObject();
    g.buy->setActive(false);

    if (full) {
        GameObject& priceTag =
            ui::panel(scene, &panel, "PriceTag",
                      {.anchor = {0.5f, 1.0f}, .offset = {0, -110}, .size = {260, 50}}, kBar);
        // The caption sits on the tag's top edge, so the tag reads well with or without it.
        g.priceCaption = &ui::label(scene, &priceTag, "PriceCaption",
                                    {.anchor = {0.5f, 0.0f}, .offset = {0, -14}, .size = {200, 28}},
                                    "PRICE $", 22.0f)
                              .gameObject();
        // The garage writes the label (the price, or OWNED) from the moment it opens.
        g.price = &ui::label(scene, &priceTag, "PriceText", {.size = {240, 50}}, "", 30.0f);
        g.price->color = kGold;
        ui::button(scene, &top, "FreeCashButton",
                   {.anchor = {0.0f, 0.5f}, .offset = {150, 0}, .size = {240, 60}}, "FREE CASH")
            .onClick.add(full, "FreeCashBtnFun", &VehicleSelection::FreeCashBtnFun);
    } else {
        ui::button(scene, &top, "FreeCashButton",
                   {.anchor = {0.0f, 0.5f}, .offset = {150, 0}, .size = {240, 60}}, "+$100")
            .onClick.add(garage, "showAd", &GarageScreen::showAd);
    }

    // One card of figures per bike, shown with it.
    for (int k = 0; k < slots; ++k) {
        const VehicleDef& def = bikes[static_cast<std::size_t>(k)];
        GameObject& card = ui::panel(
            scene, &panel, "BikeCard" + std::to_string(k + 1),
            {.anchor = {0.0f, 0.5f}, .offset = {290, -40}, .size = {300, 200}}, kBar, false);
        auto& name = ui::label(scene, &card, "CardName",
                               {.anchor = {0.5f, 0.0f}, .offset = {0, 35}, .size = {280, 50}},
                               def.name, 36.0f);
        name.color = glm::vec4(def.color, 1.0f);
        ui::label(scene, &card, "CardSpeed", {.offset = {0, 0}, .size = {280, 40}},
                  "TOP SPEED  " + std::to_string(static_cast<int>(def.speed)), 24.0f);
        ui::label(scene, &card, "CardGrip", {.offset = {0, 40}, .size = {280, 40}},
                  "GRIP  " + std::to_string(static_cast<int>(def.tyreGrip * 100.0f)) + "%", 24.0f);
        g.cards.push_back(&card);
    }
    // The first bike's card goes with the bike the garage shows on its first run.
    g.cards.front()->setActive(true);

    g.unlockDialog = &dialog(scene, *m.canvas, "UnlockDialog", {600, 320}, "UNLOCK THIS BIKE?",
                             "The price comes out of your savings.");
    GameObject& unlock = dialogBox(*g.unlockDialog);
    ui::button(scene, &unlock, "UnlockYesButton",
               {.anchor = {0.5f, 1.0f}, .offset = {-130, -60}, .size = {220, 64}}, "YES")
        .onClick.add(garage, "UnlockYesFun", &GarageScreen::UnlockYesFun);
    ui::button(scene, &unlock, "UnlockNoButton",
               {.anchor = {0.5f, 1.0f}, .offset = {130, -60}, .size = {220, 64}}, "NO")
        .onClick.add(garage, "UnlockNoBtn", &GarageScreen::UnlockNoBtn);

    g.insufficientCash =
        &dialog(scene, *m.canvas, "InsufficientCashDialog", {600, 320}, "NOT ENOUGH CASH",
                "Win levels or grab free cash, then come back.");
    ui::button(scene, &dialogBox(*g.insufficientCash), "CashOkButton",
               {.anchor = {0.5f, 1.0f}, .offset = {0, -60}, .size = {220, 64}}, "OK")
        .onClick.add(garage, "CashOKBtnFun", &GarageScreen::CashOKBtnFun);

    if (full) {
        g.freeCashOffer = &dialog(scene, *m.canvas, "FreeCashAd", {600, 340}, "FREE CASH",
                                  "Watch a short video and get $100.");
        GameObject& offer = dialogBox(*g.freeCashOffer);
        ui::button(scene, &offer, "WatchVideoButton",
                   {.anchor = {0.5f, 1.0f}, .offset = {-130, -60}, .size = {230, 64}}, "WATCH")
            .onClick.add(full, "showAd", &VehicleSelection::showAd);
        toggles(ui::button(scene, &offer, "FreeCashCloseButton",
                           {.anchor = {0.5f, 1.0f}, .offset = {130, -60}, .size = {230, 64}},
                           "NO THANKS"),
                "hide FreeCashAd", *g.freeCashOffer, false);

        g.rewardSuccess = &dialog(scene, *m.canvas, "RewardSuccess", {520, 280}, "THANKS!",
                                  "$100 added to your savings.");
        ui::button(scene, &dialogBox(*g.rewardSuccess), "RewardSuccessOkButton",
                   {.anchor = {0.5f, 1.0f}, .offset = {0, -55}, .size = {200, 60}}, "OK")
            .onClick.add(full, "RewardSuccessOk", &VehicleSelection::RewardSuccessOk);
        g.rewardFail = &dialog(scene, *m.canvas, "RewardFail", {520, 280}, "NO VIDEO",
                               "No video right now. Try again in a moment.");
        ui::button(scene, &dialogBox(*g.rewardFail), "RewardFailOkButton",
                   {.anchor = {0.5f, 1.0f}, .offset = {0, -55}, .size = {200, 60}}, "OK")
            .onClick.add(full, "RewardFailOk", &VehicleSelection::RewardFailOk);
    }
    return g;
}

// --- levels ----------------------------------------------------------------------------------

struct LevelObjects {
    GameObject* panel;
    GameObject* back;
    GameObject* lockDialog;
    GameObject* lockDialogOk;
    std::vector<platform::Button*> buttons;
};

LevelObjects buildLevelPanel(Scene& scene, MenuObjects& m, Ref<Levelselection> levels) {
    LevelObjects l{};
    l.panel = &ui::panel(scene, m.canvas, "LevelSelectionPanel", {.size = {1280, 720}},
                         {0.04f, 0.05f, 0.09f, 0.92f}, false);
    auto& title = ui::label(scene, l.panel, "LevelTitle",
                            {.anchor = {0.5f, 0.0f}, .offset = {0, 70}, .size = {800, 80}},
                            "SELECT LEVEL", 56.0f);
    title.color = kAccent;

    constexpr int kColumns = 5;
    for (int n = 1; n <= keys::kLevelCount; ++n) {
        const int col = (n - 1) % kColumns, row = (n - 1) / kColumns;
        const std::string name = "Level" + std::to_string(n) + "Button";
        GameObject& object = scene.createObject(name, l.panel);
        auto& button = object.addComponent<platform::Button>();
        button.rect = ui::rectOf({.offset = {static_cast<float>(col - 2) * 190.0f,
                                             static_cast<float>(row - 1) * 140.0f + 10.0f},
                                  .size = {160, 116}});
        // The lock image must be the button's first child: the panel hides child 0.
        ui::panel(scene, &object, "Lock", {.size = {160, 116}}, kLockShade);
        ui::label(scene, &object, name + "Label", {.size = {160, 116}}, std::to_string(n), 52.0f);
        button.onClick.add("LoadLevel", [levels, n] { levels->LoadLevel(std::to_string(n)); });
        l.buttons.push_back(&button);
    }
    auto& back =
        ui::button(scene, l.panel, "LevelBackButton",
                   {.anchor = {0.0f, 1.0f}, .offset = {120, -60}, .size = {200, 70}}, "BACK");
    back.onClick.add(levels, "BackButton", &Levelselection::BackButton);
    l.back = &back.gameObject();

    l.lockDialog = &dialog(scene, *m.canvas, "LockDialog", {560, 300}, "LOCKED",
                           "Finish the level before it to open this one.");
    auto& ok = ui::button(scene, &dialogBox(*l.lockDialog), "LockDialogOkButton",
                          {.anchor = {0.5f, 1.0f}, .offset = {0, -55}, .size = {200, 60}}, "OK");
    ok.onClick.add(levels, "OkButtonClick", &Levelselection::OkButtonClick);
    l.lockDialogOk = &ok.gameObject();
    return l;
}

// --- assembly --------------------------------------------------------------------------------

GameObject& scriptObject(Scene& scene, std::string name, bool active) {
    GameObject& o = scene.createObject(std::move(name));
    o.addComponent<platform::AudioSource>();
    o.setActive(active);
    return o;
}

template <class G>
void wireGarage(G& garage, const GarageObjects& g, const MenuObjects& m, const LevelObjects& l,
                GameObject& menuScript, GameObject& levelScript, GameObject& garageScript) {
    garage.click = clickClip();
    garage.SettingsClick = browseClip();
    garage.totalEarningTxt = *g.cash;
    garage.lockedImage = *g.lockedImage;
    garage.rightButton = *g.right;
    garage.leftButton = *g.left;
    for (auto* b : g.bikes) garage.vehicleList.emplace_back(*b);
    garage.unlockDialog = *g.unlockDialog;
    garage.insuficientCash = *g.insufficientCash;
    for (auto* s : g.cards) garage.Car_Specs.emplace_back(*s);
    garage.vehcicleselectionPanel = *g.panel;
    garage.mainMenuPanel = *m.mainPanel;
    garage.levelSelectionPanel = *l.panel;
    garage.loading = *m.loading;
    garage.mainMenuScript = menuScript;
    garage.levelSelectionScript = levelScript;
    garage.vehicleSelectionScript = garageScript;
    garage.buyBtn = *g.buy;
}

/// Unlock prices for the compact garage's keyed bikes: the catalogue's, but never free, since
/// its bikes 2 to 5 start locked.
int compactPrice(int vehicle) {
    return std::max(vehicleCatalogue().motorbikes[static_cast<std::size_t>(vehicle - 1)].price,
                    250 * (vehicle - 1));
}

}  // namespace

void buildMainmenuScene(Scene& scene, GarageVariant variant) {
    // Without its bikes the menu cannot be built: a screen says why and lets the player quit.
    if (!readSceneData(scene, FaultExit::Quit, [] { vehicleCatalogue(); })) return;
    addAdsFacade(scene);
    const auto& bikes = vehicleCatalogue().motorbikes;
    const int slots = variant == GarageVariant::Full ? keys::kVehicleCount : 5;

    GameObject& camera = scene.createObject("Main Camera");
    camera.tag = "MainCamera";
    camera.addComponent<platform::Camera>().fieldOfView = 50.0f;
    auto& sky = scene.createObject("Sky").addComponent<platform::RenderSettings>();
    sky.skyColor = {0.10f, 0.12f, 0.20f};
    sky.fogColor = {0.10f, 0.12f, 0.20f};
    sky.ambient = {0.45f, 0.45f, 0.5f};

    // The script objects first, so the panels' buttons can be bound to them.
    GameObject& menuScript = scriptObject(scene, "MainMenuScript", true);
    GameObject& levelScript = scriptObject(scene, "LevelSelectionScript", false);
    GameObject& garageScript = scriptObject(scene, "VehicleSelectionScript", false);
    auto& menu = menuScript.addComponent<MainMenu>();
    auto& levels = levelScript.addComponent<Levelselection>();
    GarageScreen* garage = nullptr;
    VehicleSelection* full = nullptr;
    vehicleselection1* compact = nullptr;
    if (variant == GarageVariant::Full)
        garage = full = &garageScript.addComponent<VehicleSelection>();
    else
        garage = compact = &garageScript.addComponent<vehicleselection1>();

    GarageObjects g{};
    buildShowroom(scene, variant, slots, g, camera);
    MenuObjects m = buildMainPanel(scene, menu);
    GarageObjects panel = buildGaragePanel(scene, m, variant, slots, Ref<GarageScreen>(garage),
                                           Ref<VehicleSelection>(full));
    panel.bikes = g.bikes;
    // A slow showroom turn while nobody drags, with the garage open only: behind the other
    // screens the showroom stands still, so a still menu is a still picture.
    if (auto* orbit = camera.getComponent<MouseOrbitScript>())
        panel.panel->addComponent<ShowroomTurn>().orbit = Ref<MouseOrbitScript>(*orbit);
    LevelObjects l = buildLevelPanel(scene, m, levels);
    buildLoading(scene, m);

    menu.Loading = *m.loading;
    menu.VehicleSelction = *panel.panel;
    menu.MainMenupanel = *m.mainPanel;
    menu.vehicleselectionscript = garageScript;
    menu.mainmenuscript = menuScript;
    menu.click = clickClip();
    menu.exitdialoge = *m.exitDialog;
    menu.GarageDialogue = *m.garageDialog;
    menu.TabPlayBtn = *m.playButton;
    menu.MoreApPanel = *m.moreApps;
    menu.LevelSelectionPanel = *l.panel;
    menu.LevelSelectionScript = levelScript;
    menu.RateUsDialog = *m.rateDialog;
    m.playButton->setActive(false);  // revealed 4 s after the menu's first frame

    levels.click = clickClip();
    for (auto* b : l.buttons) levels.levelButton.emplace_back(*b);
    levels.backButton = *l.back;
    levels.loading = *m.loading;
    levels.lockDialog = *l.lockDialog;
    levels.lockDialogOkButton = *l.lockDialogOk;
    levels.mainMenuScript = menuScript;
    levels.mainMenuPanel = *m.mainPanel;
    levels.levelSelectionPanel = *l.panel;
    levels.levelSelectionScript = levelScript;
    levels.VehicleSelectionpanal = *panel.panel;
    levels.VehicleselectionScript = garageScript;
    levels.loadingbar = *m.loadingBar;

    if (full) {
        wireGarage(*full, panel, m, l, menuScript, levelScript, garageScript);
        full->price = *panel.price;
        full->priceCaption = *panel.priceCaption;
        full->Vehicle2Price = bikes[1].price;
        full->Vehicle3Price = bikes[2].price;
        full->Vehicle4Price = bikes[3].price;
        full->Vehicle5Price = bikes[4].price;
        full->Vehicle6Price = bikes[5].price;
        full->Vehicle7Price = bikes[6].price;
        full->Vehicle8Price = bikes[7].price;
        for (int k = 0; k < slots; ++k)
            full->vehiclepricetext.push_back(bikes[static_cast<std::size_t>(k)].price);
        full->rewardsuccess = *panel.rewardSuccess;
        full->rewardfail = *panel.rewardFail;
        full->FreeCashAd = *panel.freeCashOffer;
        full->loadingbar = *m.loadingBar;
    } else {
        wireGarage(*compact, panel, m, l, menuScript, levelScript, garageScript);
        compact->cameraOffset = {0.0f, 1.2f, -4.4f};
        compact->Vehicle2Price = compactPrice(2);
        compact->Vehicle3Price = compactPrice(3);
        compact->Vehicle4Price = compactPrice(4);
        compact->Vehicle5Price = compactPrice(5);
        compact->backbutton = Ref(scene.findIncludingInactive("GarageBackButton"));
    }
}

}  // namespace game
