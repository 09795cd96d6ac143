/*
 * Assembles the menu scene in two passes: first it creates objects, then it hands the finished
 * objects to the scripts that drive them. The scripts come first because the panel builders bind
 * buttons to them; the builders return plain structs of pointers, and the wire functions copy
 * those into the scripts' fields. The wiring therefore has to wait until every panel exists, the
 * loading panel included. The full and the compact garage share one wiring step and then get one
 * of their own. If the bike catalogue cannot be read, the build stops before any of this.
 */
#include "scenes/menu_scenes.hpp"

// "Mainmenu": the screens' script objects first, so the panels' buttons can be bound to them;
// then the showroom, the panels (menu_parts.hpp: one builder file each) and the loading panel;
// last the screens' fields are wired to what the panels made.

#include <algorithm>
#include <string>

#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/camera.hpp"
#include "progress/keys.hpp"
#include "scenes/common_objects.hpp"
#include "scenes/data_fault_screen.hpp"
#include "scenes/loading_caption.hpp"
#include "scenes/main_menu_services.hpp"
#include "scenes/menu_music.hpp"
#include "scenes/menu_parts.hpp"
#include "scenes/records_panels.hpp"
#include "scenes/vehicle_data.hpp"

namespace game {

using platform::GameObject;
using platform::Ref;
using platform::Scene;
using namespace menu_parts;

namespace {

/// The camera over the showroom, and the sky behind it.
GameObject& buildCamera(Scene& scene) {
    GameObject& camera = scene.createObject("Main Camera");
    camera.tag = "MainCamera";
    camera.addComponent<platform::Camera>().fieldOfView = 50.0f;
    auto& sky = scene.createObject("Sky").addComponent<platform::RenderSettings>();
    // Sky and fog share one colour, so what fades into the fog blends with the background. Change
    // the two together.
    sky.skyColor = {0.10f, 0.12f, 0.20f};
    sky.fogColor = {0.10f, 0.12f, 0.20f};
    sky.ambient = {0.45f, 0.45f, 0.5f};
    return camera;
}

// Makes the object and its interface sound source only; buildScreens adds the screen's component
// afterwards, which for the level and garage scripts means adding it to an object that is already
// inactive.
GameObject& scriptObject(Scene& scene, std::string name, bool active) {
    GameObject& o = scene.createObject(std::move(name));
    o.addComponent<platform::AudioSource>().channel = platform::AudioChannel::Interface;
    o.setActive(active);
    return o;
}

/// The three screens of the menu, one script object each (only the main menu's starts active).
struct Screens {
    // These references and pointers own nothing: they point at objects created in the scene, and
    // the struct is only needed while the scene is being built.
    GameObject& menuScript;
    GameObject& levelScript;
    GameObject& garageScript;
    MainMenu& menu;
    Levelselection& levels;
    // The shared view of whichever garage was made. It points to the same component as `full` or
    // `compact`, exactly one of which is set by buildScreens.
    GarageScreen* garage = nullptr;
    VehicleSelection* full = nullptr;      // the full garage, or
    vehicleselection1* compact = nullptr;  // the compact one
};

Screens buildScreens(Scene& scene, GarageVariant variant) {
    GameObject& menuScript = scriptObject(scene, "MainMenuScript", true);
    GameObject& levelScript = scriptObject(scene, "LevelSelectionScript", false);
    GameObject& garageScript = scriptObject(scene, "VehicleSelectionScript", false);
    // The initialisers in braces run from left to right, so MainMenu is added before
    // Levelselection.
    Screens screens{menuScript, levelScript, garageScript, menuScript.addComponent<MainMenu>(),
                    levelScript.addComponent<Levelselection>()};
    // The chained assignment stores the component under its own type first and then as the common
    // GarageScreen, so shared and variant wiring reach the same object.
    if (variant == GarageVariant::Full)
        screens.garage = screens.full = &garageScript.addComponent<VehicleSelection>();
    else
        screens.garage = screens.compact = &garageScript.addComponent<vehicleselection1>();
    return screens;
}

// Dereferences every pointer it copies, so the garage, level and loading panels must all have been
// built, not just the main panel.
void wireMainMenu(const Screens& screens, const MenuObjects& panel, const GarageObjects& garage,
                  const LevelObjects& levels) {
    MainMenu& menu = screens.menu;
    menu.Loading = *panel.loading;
    menu.VehicleSelction = *garage.panel;
    menu.MainMenupanel = *panel.mainPanel;
    menu.vehicleselectionscript = screens.garageScript;
    menu.mainmenuscript = screens.menuScript;
    menu.click = clickClip();
    menu.exitdialoge = *panel.exitDialog;
    menu.GarageDialogue = *panel.garageDialog;
    menu.TabPlayBtn = *panel.playButton;
    menu.MoreApPanel = *panel.moreApps;
    menu.LevelSelectionPanel = *levels.panel;
    menu.LevelSelectionScript = screens.levelScript;
    menu.RateUsDialog = *panel.rateDialog;
    panel.playButton->setActive(false);  // revealed 4 s after the menu's first frame
}

void wireLevelSelection(const Screens& screens, const MenuObjects& menu,
                        const GarageObjects& garage, const LevelObjects& objects) {
    Levelselection& levels = screens.levels;
    levels.click = clickClip();
    // Appends in the builder's order, which is level order. Wiring the same screen twice would
    // list each button twice.
    for (auto* b : objects.buttons) levels.levelButton.emplace_back(*b);
    levels.backButton = *objects.back;
    levels.loading = *menu.loading;
    levels.lockDialog = *objects.lockDialog;
    levels.lockDialogOkButton = *objects.lockDialogOk;
    levels.mainMenuScript = screens.menuScript;
    levels.mainMenuPanel = *menu.mainPanel;
    levels.levelSelectionPanel = *objects.panel;
    levels.levelSelectionScript = screens.levelScript;
    levels.VehicleSelectionpanal = *garage.panel;
    levels.VehicleselectionScript = screens.garageScript;
    levels.loadingbar = *menu.loadingBar;
}

/// What both garages are wired with.
void wireGarage(GarageScreen& garage, const Screens& screens, const GarageObjects& objects,
                const MenuObjects& menu, const LevelObjects& levels) {
    garage.click = clickClip();
    garage.SettingsClick = browseClip();
    garage.totalEarningTxt = *objects.cash;
    garage.lockedImage = *objects.lockedImage;
    garage.rightButton = *objects.right;
    garage.leftButton = *objects.left;
    // Bikes come from the showroom builder and cards (below) from the garage panel. Each list
    // keeps its builder's order, so a bike and its card share an index only as long as both
    // builders go through the slots alike.
    for (auto* b : objects.bikes) garage.vehicleList.emplace_back(*b);
    garage.unlockDialog = *objects.unlockDialog;
    garage.insuficientCash = *objects.insufficientCash;
    for (auto* card : objects.cards) garage.Car_Specs.emplace_back(*card);
    garage.vehcicleselectionPanel = *objects.panel;
    garage.mainMenuPanel = *menu.mainPanel;
    garage.levelSelectionPanel = *levels.panel;
    garage.loading = *menu.loading;
    garage.mainMenuScript = screens.menuScript;
    garage.levelSelectionScript = screens.levelScript;
    garage.vehicleSelectionScript = screens.garageScript;
    garage.buyBtn = *objects.buy;
}

// The catalogue must hold at least eight motorbikes, and no fewer than `slots`: the indexes below
// are not checked.
void wireFullGarage(VehicleSelection& full, int slots, const GarageObjects& objects,
                    const MenuObjects& menu) {
    const auto& bikes = vehicleCatalogue().motorbikes;
    full.price = *objects.price;
    full.priceCaption = *objects.priceCaption;
    // Vehicle numbers start at 1 and catalogue indexes at 0, so vehicle 2 is bikes[1] and vehicle
    // 8 is bikes[7].
    full.Vehicle2Price = bikes[1].price;
    full.Vehicle3Price = bikes[2].price;
    full.Vehicle4Price = bikes[3].price;
    full.Vehicle5Price = bikes[4].price;
    full.Vehicle6Price = bikes[5].price;
    full.Vehicle7Price = bikes[6].price;
    full.Vehicle8Price = bikes[7].price;
    // Unlike the numbered fields above, this list includes the first bike, so index k is the price
    // of vehicle k + 1.
    for (int k = 0; k < slots; ++k)
        full.vehiclepricetext.push_back(bikes[static_cast<std::size_t>(k)].price);
    full.rewardsuccess = *objects.rewardSuccess;
    full.rewardfail = *objects.rewardFail;
    full.FreeCashAd = *objects.freeCashOffer;
    full.loadingbar = *menu.loadingBar;
}

/// Unlock prices for the compact garage's keyed bikes: the catalogue's, but never free, since
/// its bikes 2 to 5 start locked.
int compactPrice(int vehicle) {
    // The floor rises by 250 a bike. For vehicle 3 it is 500: a catalogue price of 300 becomes
    // 500, while 900 stays 900. Vehicle 1 would get a floor of 0.
    return std::max(vehicleCatalogue().motorbikes[static_cast<std::size_t>(vehicle - 1)].price,
                    250 * (vehicle - 1));
}

void wireCompactGarage(Scene& scene, vehicleselection1& compact) {
    compact.cameraOffset = {0.0f, 1.2f, -4.4f};
    compact.Vehicle2Price = compactPrice(2);
    compact.Vehicle3Price = compactPrice(3);
    compact.Vehicle4Price = compactPrice(4);
    compact.Vehicle5Price = compactPrice(5);
    // Looked up by name, inactive objects included, so it is found even while its panel is hidden.
    // Renaming the button in the garage panel means renaming it here.
    compact.backbutton = Ref(scene.findIncludingInactive("GarageBackButton"));
}

}  // namespace

void buildMainmenuScene(Scene& scene, GarageVariant variant) {
    // Without its bikes the menu cannot be built: a screen says why and lets the player quit.
    if (!readSceneData(scene, FaultExit::Quit, [] { vehicleCatalogue(); })) return;
    addCommonObjects(scene);
    addMenuMusic(scene);
    // Sets how many bikes the showroom, the panel and the price list all work with; they must be
    // given the same number.
    const int slots = variant == GarageVariant::Full ? keys::kVehicleCount : 5;

    GameObject& camera = buildCamera(scene);
    const Screens screens = buildScreens(scene, variant);

    // A holder for the showroom's results, needed because the bikes are built before the garage
    // panel exists. Its other pointers start as null and are not used.
    GarageObjects showroom{};
    buildShowroom(scene, variant, slots, showroom, camera);
    MenuObjects menu = buildMainPanel(scene, screens.menu);
    buildMenuServiceButtons(scene, *menu.mainPanel);
    GarageObjects garage =
        buildGaragePanel(scene, menu, variant, slots, Ref<GarageScreen>(screens.garage),
                         Ref<VehicleSelection>(screens.full));
    // The panel builder returns a fresh struct, so the bikes are carried over here. This has to
    // happen before wireGarage copies them into the screen.
    garage.bikes = showroom.bikes;
    turnShowroomWithGarage(camera, garage);
    LevelObjects levels = buildLevelPanel(scene, menu, screens.levels);
    addLevelBestTimes(scene, levels);
    buildMenuRecords(scene, menu);
    CourseObjects courses = buildCourseSelection(scene, menu);
    // Must come before the caption and the wiring, which dereference menu.loading and
    // menu.loadingBar.
    buildLoading(scene, menu);
    addLoadingCaption(scene, *menu.loading, screens.levels);

    wireMainMenu(screens, menu, garage, levels);
    wireLevelSelection(screens, menu, garage, levels);
    wireGarage(*screens.garage, screens, garage, menu, levels);
    wireCourseSelection(scene, courses, menu, screens.menuScript);
    // Only the garage that was built has a pointer; the other is null and must not be
    // dereferenced.
    if (screens.full)
        wireFullGarage(*screens.full, slots, garage, menu);
    else
        wireCompactGarage(scene, *screens.compact);
}

}  // namespace game
