// A riding scene's world: the manager, the start gate, the spawn points, the bikes and the
// camera that follows whichever of them rides.

#include <string>
#include <vector>

#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/animation.hpp"
#include "platform/render/camera.hpp"
#include "progress/keys.hpp"
#include "riding/follow_cameras.hpp"
#include "riding/follow_framing.hpp"
#include "riding/motorcycle_controller.hpp"
#include "scenes/bike_prefab.hpp"
#include "scenes/ending_stings.hpp"
#include "scenes/level_parts.hpp"
#include "scenes/sound_bank.hpp"
#include "scenes/vehicle_data.hpp"

namespace game::level_parts {

using platform::GameObject;
using platform::Ref;
using platform::Scene;

namespace {

FreeModeGameManager& buildManager(Scene& scene, const LevelData& level) {
    GameObject& managerObject = scene.createObject("GameManager");
    // Its own channel is the crash's; the manager's click names the interface channel.
    managerObject.addComponent<platform::AudioSource>().channel = platform::AudioChannel::Effects;
    auto& manager = managerObject.addComponent<FreeModeGameManager>();
    manager.totalTime = level.timeLimit;
    manager.click = soundBank().click;
    manager.CrashClip = soundBank().crash;
    addEndingStings(managerObject, [m = platform::Ref<FreeModeGameManager>(manager)] {
        return m.get() ? m->firstEnding() : std::string();
    });
    return manager;
}

/// The start gate, which lifts away when the countdown ends.
void buildStartGate(Scene& scene, FreeModeGameManager& manager) {
    GameObject& startpoint = scene.createObject("StartPoint");
    auto& gate = startpoint.addComponent<platform::Animation>();
    gate.setEnabled(false);
    gate.keyframes = {{0.0f, {0, 0, 0}}, {1.0f, {0, 3, 0}}};
    manager.startpoint = startpoint;
}

void buildSpawnPoints(Scene& scene, const LevelData& level, FreeModeGameManager& manager) {
    GameObject& spawns = scene.createObject("SpawnPoints");
    for (std::size_t i = 0; i < level.spawnPoints.size(); ++i) {
        GameObject& spawn = scene.createObject("Spawn" + std::to_string(i), &spawns);
        spawn.transform().setLocalPosition(level.spawnPoints[i].position);
        spawn.transform().setEulerAngles(level.spawnPoints[i].eulerDegrees);
        manager.Spawnpoints.emplace_back(spawn);
    }
}

/// A bike per garage slot, inactive: the manager activates the chosen one. Returns their
/// frames, for the camera.
std::vector<Ref<GameObject>> buildVehicles(Scene& scene, FreeModeGameManager& manager) {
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
    return frames;
}

void buildCamera(Scene& scene, const LevelData& level, std::vector<Ref<GameObject>> bikeFrames) {
    GameObject& camera = scene.createObject("Main Camera");
    camera.tag = "MainCamera";
    camera.transform().setLocalPosition({-6.0f, 3.0f, -8.0f});
    camera.addComponent<platform::Camera>();
    auto& follow = camera.addComponent<SmoothFollow>();
    // A three-quarter side view: the bike rides along +x and faces +z sideways, so a heading
    // offset of about 25 degrees puts the camera off its left side and a little behind, close
    // enough that the bike and rider stand about a sixth of the screen high.
    follow.distance = 7.6f;
    follow.height = 2.0f;
    follow.Angley = 25.0f;
    follow.BikeTarget = std::move(bikeFrames);
    camera.addComponent<FollowFraming>();  // looks ahead, pulls back with speed and in the air
    camera.addComponent<CameraFollow2D>();
    applyTheme(level.theme, scene.createObject("Sky").addComponent<platform::RenderSettings>());
}

}  // namespace

FreeModeGameManager& buildWorld(Scene& scene, const LevelData& level) {
    FreeModeGameManager& manager = buildManager(scene, level);
    buildStartGate(scene, manager);
    buildSpawnPoints(scene, level, manager);
    buildCamera(scene, level, buildVehicles(scene, manager));
    return manager;
}

}  // namespace game::level_parts
