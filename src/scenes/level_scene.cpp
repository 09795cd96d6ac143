#include "scenes/level_scene.hpp"

#include "levels/free_mode_game_manager.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/synth.hpp"
#include "platform/render/animation.hpp"
#include "platform/render/camera.hpp"
#include "progress/keys.hpp"
#include "riding/follow_cameras.hpp"
#include "riding/motorcycle_controller.hpp"
#include "scenes/bike_prefab.hpp"
#include "scenes/common_objects.hpp"
#include "scenes/data_fault_screen.hpp"
#include "scenes/level_checkpoints.hpp"
#include "scenes/level_data.hpp"
#include "scenes/terrain.hpp"
#include "scenes/ui_builder.hpp"
#include "scenes/vehicle_data.hpp"

namespace game {

using platform::GameObject;
using platform::Ref;
using platform::Scene;

namespace {

const glm::vec4 kPanelColor{0.05f, 0.07f, 0.12f, 0.85f};
const glm::vec4 kClear{0.0f, 0.0f, 0.0f, 0.0f};

struct LevelWidgets {
    GameObject* timebar;
    platform::Text* timer;
    GameObject* pauseMenu;
    GameObject* controls;
    GameObject* objective;
    GameObject* loading;
    platform::Slider* loadingBar;
    GameObject* three;
    GameObject* two;
    GameObject* one;
};

using Bike = Motorcycle_Controller;

/// A button operation of the bike, by name for the log.
struct BikeOp {
    const char* name;
    void (Bike::*call)();
};
constexpr BikeOp kSpeed{"TheBikeSpeed", &Bike::TheBikeSpeed};
constexpr BikeOp kBrake{"TheBikeBrake", &Bike::TheBikeBrake};
constexpr BikeOp kReleaseSpeed{"ReleaseSpeed", &Bike::ReleaseSpeed};
constexpr BikeOp kLeft{"TheBikeLeft", &Bike::TheBikeLeft};
constexpr BikeOp kRight{"TheBikeRight", &Bike::TheBikeRight};
constexpr BikeOp kReleaseRotation{"ReleaseRotation", &Bike::ReleaseRotation};

/// GAS, BRAKE, < and >: held down, each works the bike being ridden until it comes up.
void buildRidingButtons(Scene& scene, GameObject& controls) {
    struct Riding {
        const char* name;
        glm::vec2 anchor, offset;
        const char* caption;
        BikeOp press, release;
    };
    for (const Riding& r : {
             Riding{"Brake", {0, 1}, {110, -110}, "BRAKE", kBrake, kReleaseSpeed},
             Riding{"Throttle", {1, 1}, {-110, -110}, "GAS", kSpeed, kReleaseSpeed},
             Riding{"LeanBack", {0, 1}, {290, -110}, "<", kLeft, kReleaseRotation},
             Riding{"LeanForward", {1, 1}, {-290, -110}, ">", kRight, kReleaseRotation},
         }) {
        auto& b =
            ui::button(scene, &controls, r.name,
                       {.anchor = r.anchor, .offset = r.offset, .size = {150, 150}}, r.caption);
        // The bike ridden is the vehicle the manager activated from CarsList at start: the
        // controller's instance from then on.
        auto ridden = [] { return Bike::instance; };
        b.onPress.add<Bike>(ridden, r.press.name, r.press.call);
        b.onRelease.add<Bike>(ridden, r.release.name, r.release.call);
    }
}

LevelWidgets buildWidgets(Scene& scene, const LevelData& level, FreeModeGameManager& manager) {
    using ui::Place;
    GameObject& canvas = scene.createObject("Canvas");
    Ref<FreeModeGameManager> m(manager);
    LevelWidgets w{};

    w.timebar = &ui::panel(scene, &canvas, "TimeBar",
                           {.anchor = {0.5f, 0.0f}, .offset = {0, 40}, .size = {220, 56}},
                           kPanelColor, false);
    w.timer = &ui::label(scene, w.timebar, "TimeText", {.size = {220, 56}}, "", 34.0f);

    auto& pause = ui::button(scene, &canvas, "PauseButton",
                             {.anchor = {1.0f, 0.0f}, .offset = {-60, 50}, .size = {80, 64}}, "II");
    pause.onClick.add(m, "pauseFunction", &FreeModeGameManager::pauseFunction);

    // The riding buttons, hidden until the countdown is over.
    w.controls = &ui::panel(scene, &canvas, "Controls", {.size = {1280, 720}}, kClear, false);
    buildRidingButtons(scene, *w.controls);

    w.objective = &ui::panel(scene, &canvas, "ObjectiveDialog", {.size = {640, 320}}, kPanelColor);
    ui::label(scene, w.objective, "ObjectiveTitle",
              {.anchor = {0.5f, 0.0f}, .offset = {0, 50}, .size = {600, 60}}, level.title, 40.0f);
    ui::label(scene, w.objective, "ObjectiveText", {.offset = {0, -10}, .size = {600, 80}},
              "Reach the finish before the time runs out.", 28.0f);
    auto& ok = ui::button(scene, w.objective, "OK",
                          {.anchor = {0.5f, 1.0f}, .offset = {0, -60}, .size = {180, 64}}, "OK");
    ok.onClick.add(m, "objectiveok", &FreeModeGameManager::objectiveok);

    w.three = &ui::label(scene, &canvas, "Three", {.offset = {0, -220}, .size = {200, 160}}, "3",
                         120.0f, false)
                   .gameObject();
    w.two = &ui::label(scene, &canvas, "Two", {.offset = {0, -220}, .size = {200, 160}}, "2",
                       120.0f, false)
                 .gameObject();
    w.one = &ui::label(scene, &canvas, "One", {.offset = {0, -220}, .size = {200, 160}}, "1",
                       120.0f, false)
                 .gameObject();

    w.pauseMenu = &ui::panel(scene, &canvas, "PauseMenu", {.size = {480, 420}}, kPanelColor, false);
    ui::label(scene, w.pauseMenu, "PausedTitle",
              {.anchor = {0.5f, 0.0f}, .offset = {0, 50}, .size = {400, 60}}, "PAUSED", 44.0f);
    ui::button(scene, w.pauseMenu, "Resume", {.offset = {0, -50}, .size = {280, 64}}, "RESUME")
        .onClick.add(m, "resumeFunction", &FreeModeGameManager::resumeFunction);
    ui::button(scene, w.pauseMenu, "Restart", {.offset = {0, 30}, .size = {280, 64}}, "RESTART")
        .onClick.add(m, "restart", &FreeModeGameManager::restart);
    ui::button(scene, w.pauseMenu, "Menu", {.offset = {0, 110}, .size = {280, 64}}, "MENU")
        .onClick.add(m, "Menu", &FreeModeGameManager::Menu);

    auto loading = ui::loadingPanel(scene, &canvas, {0.02f, 0.02f, 0.04f, 1.0f});
    w.loading = &loading.panel;
    w.loadingBar = &loading.bar;
    return w;
}

}  // namespace

namespace {

void buildRiding(Scene& scene, const LevelData& level);

}  // namespace

// Every data file first, before any object: a refused file turns the whole scene into the
// fault screen, with a way back to the menu.

void buildLevelScene(Scene& scene, int number) {
    LevelData level;
    if (readSceneData(scene, FaultExit::BackToMenu, [&] {
            level = loadLevelData(number);
            vehicleCatalogue();
        }))
        buildRiding(scene, level);
}

void buildRidingScene(Scene& scene, const std::string& levelFile) {
    LevelData level;
    if (readSceneData(scene, FaultExit::BackToMenu, [&] {
            level = loadLevelFile(levelFile);
            vehicleCatalogue();
        }))
        buildRiding(scene, level);
}

namespace {

/// The touch areas the bike reads on a phone, over the riding buttons.
void buildMobileButtons(Scene& scene) {
    GameObject& buttons = scene.createObject("mobile buttons");
    struct Area {
        const char* name;
        glm::vec2 anchor, offset;
    };
    for (const Area& a :
         {Area{"brake", {0, 1}, {110, -110}}, Area{"throttle", {1, 1}, {-110, -110}},
          Area{"left", {0, 1}, {290, -110}}, Area{"right", {1, 1}, {-290, -110}}}) {
        auto& t = scene.createObject(a.name, &buttons).addComponent<platform::TouchElement>();
        t.rect = ui::rectOf({.anchor = a.anchor, .offset = a.offset, .size = {150, 150}});
    }
}

void buildCamera(Scene& scene, std::vector<Ref<GameObject>> bikeFrames) {
    GameObject& camera = scene.createObject("Main Camera");
    camera.tag = "MainCamera";
    camera.transform().setLocalPosition({-6.0f, 3.0f, -8.0f});
    camera.addComponent<platform::Camera>();
    auto& follow = camera.addComponent<SmoothFollow>();
    // A three-quarter side view: the bike rides along +x and faces +z sideways, so a heading
    // offset of about 30 degrees puts the camera off its left side and a little behind.
    follow.distance = 9.0f;
    follow.height = 2.6f;
    follow.Angley = 28.0f;
    follow.BikeTarget = std::move(bikeFrames);
    camera.addComponent<CameraFollow2D>();
    scene.createObject("Sky").addComponent<platform::RenderSettings>();
}

void buildRiding(Scene& scene, const LevelData& level) {
    addAdsFacade(scene);
    buildTrack(scene, level.track);

    GameObject& managerObject = scene.createObject("GameManager");
    auto& audio = managerObject.addComponent<platform::AudioSource>();
    (void)audio;
    auto& manager = managerObject.addComponent<FreeModeGameManager>();
    manager.totalTime = level.timeLimit;
    manager.click = platform::synth::tone("click", 1200.0f, 0.05f);
    manager.CrashClip = platform::synth::noiseBurst("crash", 0.6f, 6.0f);

    GameObject& startpoint = scene.createObject("StartPoint");
    auto& gate = startpoint.addComponent<platform::Animation>();
    gate.setEnabled(false);
    gate.keyframes = {{0.0f, {0, 0, 0}}, {1.0f, {0, 3, 0}}};
    manager.startpoint = startpoint;

    GameObject& spawns = scene.createObject("SpawnPoints");
    for (std::size_t i = 0; i < level.spawnPoints.size(); ++i) {
        GameObject& spawn = scene.createObject("Spawn" + std::to_string(i), &spawns);
        spawn.transform().setLocalPosition(level.spawnPoints[i].position);
        spawn.transform().setEulerAngles(level.spawnPoints[i].eulerDegrees);
        manager.Spawnpoints.emplace_back(spawn);
    }

    GameObject& vehicles = scene.createObject("Vehicles");
    const auto& bikes = vehicleCatalogue().motorbikes;
    std::vector<Ref<GameObject>> frames;
    for (int v = 1; v <= keys::kVehicleCount; ++v) {
        GameObject& vehicle = scene.createObject("Vehicle" + std::to_string(v), &vehicles);
        vehicle.tag = "Player";
        auto& bike = buildBike(scene, vehicle, bikes[static_cast<std::size_t>(v - 1)]);
        frames.emplace_back(bike.body->gameObject());
        vehicle.setActive(false);
        manager.CarsList.emplace_back(vehicle);
    }
    buildCamera(scene, std::move(frames));
    buildLevelCheckpoints(scene, level);
    buildMobileButtons(scene);

    const LevelWidgets w = buildWidgets(scene, level, manager);
    manager.timebar = *w.timebar;
    manager.timeRemaning = *w.timer;
    manager.pauseMenu = *w.pauseMenu;
    manager.controls = *w.controls;
    manager.objectivedialoge = *w.objective;
    manager.Loading = *w.loading;
    manager.loadingbar = *w.loadingBar;
    manager.three = *w.three;
    manager.two = *w.two;
    manager.one = *w.one;
}

}  // namespace

}  // namespace game
