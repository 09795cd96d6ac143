// The course scene's shared world: the run manager, the camera and the look, the poses every
// level places for itself, and the bicycles with what they carry for the course: the rider's
// crash sensor, the stunt points, the zone sensor, the drops, the balls and bottles, the tyre,
// and the effects and replacement objects all of these show.

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "course/contact_relay.hpp"
#include "course/get_points.hpp"
#include "course/items_drop.hpp"
#include "course/player_triger.hpp"
#include "course/released_props.hpp"
#include "course/tyre_object_script.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/animation.hpp"
#include "platform/render/particle_system.hpp"
#include "progress/keys.hpp"
#include "riding/course_crash_sensor.hpp"
#include "riding/follow_cameras.hpp"
#include "riding/motorcycle_controller.hpp"
#include "scenes/bike_prefab.hpp"
#include "scenes/ending_stings.hpp"
#include "scenes/gameplay_parts.hpp"
#include "scenes/sound_bank.hpp"
#include "scenes/vehicle_data.hpp"

namespace game::gameplay_parts {

using platform::GameObject;
using platform::Primitive;
using platform::Ref;
using platform::Scene;

namespace {

/// Plays its object's particles while the object is shown (the effects GetPoints shows).
class PlayWhileShown : public platform::Behaviour<PlayWhileShown> {
  public:
    void onEnable() override {
        if (auto* p = gameObject().getComponent<platform::ParticleSystem>()) p->play();
    }
    void onDisable() override {
        if (auto* p = gameObject().getComponent<platform::ParticleSystem>()) p->stop();
    }
};

/// A piece of something smashed flies off as it appears, in a direction of the seeded random.
class Burst : public platform::Behaviour<Burst> {
  public:
    float speed = 3.0f;
    void start() override {
        auto* body = gameObject().getComponent<platform::RigidBody>();
        if (!body) return;
        auto& random = platform::engine().random();
        const glm::vec3 away{static_cast<float>(random.unit() * 2.0 - 1.0),
                             static_cast<float>(0.6 + random.unit()),
                             static_cast<float>(random.unit() * 2.0 - 1.0)};
        body->addForce(glm::normalize(away) * speed, platform::ForceMode::VelocityChange);
    }
};

const glm::vec4 kPointColor{1.0f, 0.85f, 0.15f, 1.0f};

GameObject& effect(Scene& scene, const std::string& name, glm::vec4 color) {
    GameObject& o = scene.createObject(name);
    shape(scene, o, name + "Core", Primitive::Sphere, glm::vec3(0.35f), {}, color);
    auto& sparks = o.addComponent<platform::ParticleSystem>();
    sparks.color = color;
    sparks.direction = {0.0f, 1.0f, 0.0f};
    sparks.spread = 1.0f;
    sparks.startSpeed = 2.5f;
    sparks.gravity = 3.0f;
    sparks.emissionRate = 80.0f;
    sparks.lifetime = 0.5f;
    o.addComponent<PlayWhileShown>();
    o.setActive(false);
    return o;
}

/// What a smashed prop (or a burst box) leaves: pieces flying off, all gone a little later
/// (tagged "destroy"). Debris never hits the bike or rider.
GameObject& debris(Scene& scene, GameObject& templates, const std::string& name, glm::vec4 color,
                   int pieces, glm::vec3 pieceSize) {
    // Asked for at each build: the physics settings go back to the project's at a new launch.
    const int layer = platform::Physics::addLayer("Debris");
    for (const char* other : {"Motorcycle", "Ragdoll", "Debris"})
        platform::Physics::ignoreLayerCollision(layer, platform::Physics::nameToLayer(other));
    GameObject& root = scene.createObject(name, &templates);
    root.tag = "destroy";
    for (int p = 0; p < pieces; ++p) {
        GameObject& piece = scene.createObject(name + "Piece" + std::to_string(p), &root);
        piece.layer = layer;
        const float a = static_cast<float>(p) / static_cast<float>(pieces) * 6.2832f;
        piece.transform().setLocalPosition(
            {0.3f * std::cos(a), 0.4f + 0.15f * p, 0.3f * std::sin(a)});
        piece.transform().setLocalRotation(glm::angleAxis(a, glm::normalize(glm::vec3(1, 1, 0))));
        piece.addComponent<platform::BoxCollider>().size = pieceSize;
        piece.addComponent<platform::RigidBody>().mass = 0.4f;
        piece.addComponent<Burst>();
        shape(scene, piece, name + "Look" + std::to_string(p), Primitive::Box, pieceSize, {},
              color);
    }
    return root;
}

/// The colour of each prop's pieces, by prop tag number.
glm::vec4 propColor(int k) {
    static const glm::vec4 kColors[] = {
        {0.95f, 0.95f, 0.95f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.9f, 0.4f, 0.1f, 1},
        {0.2f, 0.5f, 0.9f, 1},    {0.6f, 0.45f, 0.3f, 1},   {0.9f, 0.2f, 0.5f, 1},
        {0.3f, 0.8f, 0.4f, 1},    {0.6f, 0.45f, 0.3f, 1},   {0.8f, 0.7f, 0.2f, 1},
        {0.5f, 0.35f, 0.2f, 1},   {0.3f, 0.3f, 0.8f, 1},    {0.8f, 0.3f, 0.3f, 1},
        {1.0f, 0.8f, 0.0f, 1},    {1.0f, 0.5f, 0.0f, 1}};
    return kColors[k];
}

/// The effects and replacement objects the bicycles' components show and copy.
struct Effects {
    GameObject* pointEffect = nullptr;
    std::vector<GameObject*> smashBursts;  // five
    std::vector<GameObject*> smashed;      // fourteen, by prop tag number
    GameObject* pickupCopy = nullptr;
    GameObject* boxPieces = nullptr;
};

Effects buildEffects(Scene& scene) {
    Effects e;
    e.pointEffect = &effect(scene, "PointEffect", kPointColor);
    const glm::vec4 burstColors[] = {{1.0f, 0.3f, 0.2f, 1},
                                     {1.0f, 0.8f, 0.1f, 1},
                                     {0.3f, 0.9f, 0.3f, 1},
                                     {0.3f, 0.6f, 1.0f, 1},
                                     {0.9f, 0.4f, 1.0f, 1}};
    for (int k = 0; k < 5; ++k)
        e.smashBursts.push_back(&effect(scene, "SmashBurst" + std::to_string(k), burstColors[k]));

    // Templates: never shown themselves, only copied.
    GameObject& templates = scene.createObject("Templates");
    for (int k = 0; k < GetPoints::kPropTags; ++k)
        e.smashed.push_back(&debris(scene, templates, "Smashed" + std::to_string(k), propColor(k),
                                    5, {0.35f, 0.08f, 0.25f}));
    e.boxPieces =
        &debris(scene, templates, "BoxPieces", {0.75f, 0.55f, 0.3f, 1}, 6, glm::vec3(0.18f));
    GameObject& ring = scene.createObject("PickupRing", &templates);
    ring.tag = "destroy";
    shape(scene, ring, "PickupRingLook", Primitive::Cylinder, {0.7f, 0.05f, 0.7f}, {},
          {1.0f, 0.9f, 0.3f, 0.8f});
    auto& rise = ring.addComponent<platform::Animation>();
    rise.keyframes = {{0.0f, {0, 0, 0}}, {0.8f, {0, 1.2f, 0}}};
    e.pickupCopy = &ring;
    templates.setActive(false);
    return e;
}

/// The first child of the frame (shown at a completed course) and the shell around the whole
/// bike that hears the zones.
void fitFrame(Scene& scene, GameObject& frame, GameObject& vehicle) {
    frame.tag = "gadi";
    GameObject& flag = scene.createObject("FinishFlag", &frame);
    shape(scene, flag, "FlagPole", Primitive::Box, {0.03f, 1.1f, 0.03f}, {-0.35f, 0.6f, 0.0f},
          {0.9f, 0.9f, 0.9f, 1.0f});
    shape(scene, flag, "FlagCloth", Primitive::Box, {0.45f, 0.3f, 0.02f}, {-0.12f, 1.0f, 0.0f},
          {0.1f, 0.8f, 0.2f, 1.0f});
    flag.setActive(false);

    GameObject& shell = scene.createObject("ZoneSensor", &frame);
    shell.layer = frame.layer.get();
    // From just above the tyres' contact to over the rider's head, a little ahead of the front
    // wheel: pickups along the line are taken whatever part passes through them.
    shell.transform().setLocalPosition({0.1f, 0.35f, 0.0f});
    auto& box = shell.addComponent<platform::BoxCollider>();
    box.size = {2.1f, 1.7f, 0.8f};
    box.isTrigger = true;
    auto& relay = shell.addComponent<ContactRelay>();
    relay.target = vehicle;
    relay.triggers = true;
}

void fitCourseSensors(GameObject& vehicle, const SharedWorld& world, const Effects& fx,
                      const HudObjects& hud) {
    auto& points = vehicle.addComponent<GetPoints>();
    points.foot = Ref<GameObject>(hud.ballPoints);
    points.tri = Ref<GameObject>(hud.pickupPoints);
    points.prefab = *fx.pickupCopy;
    points.particles.emplace_back(*fx.pointEffect);
    for (GameObject* s : fx.smashed) points.itemprops.emplace_back(*s);
    for (GameObject* b : fx.smashBursts) points.itemparticles.emplace_back(*b);

    auto& zones = vehicle.addComponent<PlayerTriger>();
    for (GameObject* b : fx.smashBursts) zones.itemparticles.emplace_back(*b);

    auto& drops = vehicle.addComponent<ItemsDrop>();
    for (GameObject* p : world.dropProps) drops.itemprops.emplace_back(*p);
    drops.pos1 = *world.dropPoses[0];
    drops.pos2 = *world.dropPoses[1];
    drops.pos3 = *world.dropPoses[2];
    vehicle.addComponent<items>();
    vehicle.addComponent<bottlle>();
}

/// The solid parts hand their collisions to the vehicle's sensors; the front tyre knocks stones
/// and boxes loose.
void fitParts(Motorcycle_Controller& bike, GameObject& vehicle, const Effects& fx) {
    for (auto* body : {bike.body.get(), bike.frontFork.get(), bike.rearFork.get(),
                       bike.frontWheel.get(), bike.rearWheel.get()}) {
        auto& relay = body->gameObject().addComponent<ContactRelay>();
        relay.target = vehicle;
        relay.collisions = true;
    }
    bike.frontWheel->gameObject().addComponent<TyreObjectScript>().prefab = *fx.boxPieces;
}

}  // namespace

platform::MeshRenderer& shape(Scene& scene, GameObject& parent, const std::string& name,
                              Primitive primitive, glm::vec3 size, glm::vec3 at, glm::vec4 color) {
    GameObject& o = scene.createObject(name, &parent);
    o.transform().setLocalPosition(at);
    auto& m = o.addComponent<platform::MeshRenderer>();
    m.shape = primitive;
    m.size = size;
    m.color = color;
    return m;
}

GameObject& volume(Scene& scene, GameObject& parent, const std::string& name,
                   const std::string& tag, glm::vec3 at, glm::vec3 size) {
    GameObject& o = scene.createObject(name, &parent);
    o.tag = tag;
    o.layer = platform::Physics::kIgnoreRaycastLayer;
    o.transform().setLocalPosition(at);
    auto& box = o.addComponent<platform::BoxCollider>();
    box.size = size;
    box.isTrigger = true;
    return o;
}

HudCameraScript& buildManager(Scene& scene) {
    GameObject& object = scene.createObject("GameManager");
    // Its own channel is the crash's; the manager's click names the interface channel.
    object.addComponent<platform::AudioSource>().channel = platform::AudioChannel::Effects;
    auto& manager = object.addComponent<HudCameraScript>();
    manager.click = soundBank().click;
    manager.CrashClip = soundBank().crash;
    // After the manager, so that a time-up heard in the frame it loads the results still plays.
    addEndingStings(object, [m = platform::Ref<HudCameraScript>(manager)] {
        return m.get() ? m->firstEnding() : std::string();
    });
    return manager;
}

void buildCamera(Scene& scene, SharedWorld& world) {
    GameObject& camera = scene.createObject("Main Camera");
    camera.tag = "MainCamera";
    camera.transform().setLocalPosition({-6.0f, 3.0f, -8.0f});
    camera.addComponent<platform::Camera>();
    auto& follow = camera.addComponent<SmoothFollow>();
    // As the numbered levels: off the rider's left side, a little behind.
    follow.distance = 8.0f;
    follow.height = 2.4f;
    follow.Angley = 28.0f;
    camera.addComponent<CameraFollow2D>();
    world.mainCamera = &camera;
    world.look = &scene.createObject("Sky").addComponent<platform::RenderSettings>();
    world.manager->CameraTarget = camera;
}

void buildSharedPoses(Scene& scene, SharedWorld& world) {
    HudCameraScript& manager = *world.manager;
    GameObject& parking = scene.createObject("ParkingPoint");
    parking.transform().setLocalPosition({-40.0f, 0.02f, 0.0f});
    manager.parkingPoint = parking;
    GameObject& spawns = scene.createObject("SpawnPoints");
    for (int i = 0; i < 4; ++i) {
        GameObject& spawn = scene.createObject("Spawn" + std::to_string(i), &spawns);
        manager.Spawnpoints.emplace_back(spawn);
        world.spawnPoints.push_back(&spawn);
    }
    // Crates that drop beside the track: tagged "cube", so one falling into a push zone sets it
    // going. Each level places the poses and the crates for itself.
    GameObject& drops = scene.createObject("DropPoses");
    for (int i = 1; i <= 3; ++i) {
        world.dropPoses.push_back(&scene.createObject("DropPose" + std::to_string(i), &drops));
        GameObject& crate = scene.createObject("DropCrate" + std::to_string(i));
        crate.tag = "cube";
        crate.addComponent<platform::BoxCollider>().size = glm::vec3(0.6f);
        crate.addComponent<platform::RigidBody>().mass = 4.0f;
        shape(scene, crate, "DropCrateLook" + std::to_string(i), Primitive::Box, glm::vec3(0.6f),
              {}, {0.7f, 0.5f, 0.25f, 1.0f});
        crate.setActive(false);
        world.dropProps.push_back(&crate);
    }
}

void buildBicycles(Scene& scene, SharedWorld& world, const HudObjects& hud) {
    const Effects fx = buildEffects(scene);
    GameObject& bicycles = scene.createObject("Bicycles");
    const auto& defs = vehicleCatalogue().bicycles;
    std::vector<Ref<GameObject>> frames;
    for (int v = 1; v <= keys::kVehicleCount; ++v) {
        GameObject& vehicle = scene.createObject("Bicycle" + std::to_string(v), &bicycles);
        vehicle.tag = "Player";
        BikeFittings fittings;
        fittings.frame = [&](GameObject& frame) { fitFrame(scene, frame, vehicle); };
        fittings.crashSensor = [](GameObject& sensor) {
            auto& s = sensor.addComponent<CourseCrashSensor>();
            s.bonesCrackSound = soundBank().bonesCrack;
            s.hitSound = soundBank().hit;
            s.oohCrowdSound = soundBank().oohCrowd;
        };
        auto& bike = buildBike(scene, vehicle, defs[static_cast<std::size_t>(v - 1)], fittings);
        fitParts(bike, vehicle, fx);
        fitCourseSensors(vehicle, world, fx, hud);
        frames.emplace_back(bike.body->gameObject());
        vehicle.setActive(false);
        world.manager->BicycleList.emplace_back(vehicle);
    }
    world.mainCamera->getComponent<SmoothFollow>()->BikeTarget = std::move(frames);
}

}  // namespace game::gameplay_parts
