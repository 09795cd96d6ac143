#include "scenes/bike_prefab.hpp"

#include <cassert>

#include <glm/gtc/quaternion.hpp>

#include "platform/audio/audio_source.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "riding/body_trigger.hpp"
#include "riding/motorcycle_controller.hpp"
#include "scenes/bike_model.hpp"
#include "scenes/crash_sparks.hpp"
#include "scenes/engine_voice.hpp"
#include "scenes/landing_effects.hpp"
#include "scenes/sound_bank.hpp"

namespace game {

using platform::GameObject;
using platform::Primitive;
using platform::RigidBody;
using platform::RigidbodyConstraints;

namespace {

/// The layers of the bike's parts and the rider's, found by the names the bike controller
/// looks them up by when it sets which of them collide.
struct BikeLayers {
    int bike;
    int rider;
};

BikeLayers bikeLayers() {
    const BikeLayers layers{platform::Physics::nameToLayer("Motorcycle"),
                            platform::Physics::nameToLayer("Ragdoll")};
    assert(layers.bike >= 0 && layers.rider >= 0 && "the physics settings name both bike layers");
    return layers;
}

const RigidbodyConstraints kPlanar = RigidbodyConstraints::FreezePositionZ |
                                     RigidbodyConstraints::FreezeRotationX |
                                     RigidbodyConstraints::FreezeRotationY;

struct PartDef {
    const char* name;
    glm::vec3 position;  // in the vehicle's space
    float mass;
    int layer;
};

GameObject& part(platform::Scene& scene, GameObject& parent, const PartDef& p) {
    GameObject& o = scene.createObject(p.name, &parent);
    o.layer = p.layer;
    o.transform().setLocalPosition(p.position);
    auto& body = o.addComponent<RigidBody>();
    body.mass = p.mass;
    body.angularDrag = 0.05f;
    return o;
}

void look(GameObject& o, Primitive shape, glm::vec3 size, glm::vec3 color) {
    auto& mesh = o.addComponent<platform::MeshRenderer>();
    mesh.shape = shape;
    mesh.size = size;
    mesh.color = glm::vec4(color, 1.0f);
}

/// Shows `mesh` (built in the object's own frame, coloured per vertex) instead of a primitive.
void wear(GameObject& o, platform::MeshSource mesh) {
    auto& look = o.getOrAddComponent<platform::MeshRenderer>();
    look.mesh = std::move(mesh);
    look.size = glm::vec3(1.0f);
    look.color = glm::vec4(1.0f);
}

GameObject& box(platform::Scene& scene, GameObject& parent, const PartDef& p, glm::vec3 size,
                glm::vec3 color) {
    GameObject& o = part(scene, parent, p);
    o.addComponent<platform::BoxCollider>().size = size;
    look(o, Primitive::Box, size, color);
    return o;
}

/// A limb: a capsule from `from` to `to` (in the vehicle's space), lying in the x-y plane, drawn
/// tapering to `endRadius` with a glove or boot at `to`.
struct LimbLook {
    glm::vec3 color;
    float endRadius;
    LimbEnd end = LimbEnd::None;
};
GameObject& limb(platform::Scene& scene, GameObject& parent, int layer, const char* name,
                 glm::vec3 from, glm::vec3 to, float radius, float mass, const LimbLook& drawn) {
    const glm::vec3 mid = (from + to) * 0.5f;
    GameObject& o = part(scene, parent, {name, mid, mass, layer});
    const glm::vec3 d = to - from;
    const float angle = std::atan2(d.y, d.x);
    o.transform().setLocalRotation(glm::angleAxis(angle, glm::vec3(0, 0, 1)));
    auto& c = o.addComponent<platform::CapsuleCollider>();
    c.radius = radius;
    c.height = glm::length(d) + 2.0f * radius;
    c.direction = 0;
    const glm::vec3 forward{std::cos(angle), -std::sin(angle), 0.0f};  // the vehicle's +x
    wear(o, limbMesh(glm::length(d) + radius, radius, drawn.endRadius, drawn.color, drawn.end,
                     forward));
    return o;
}

/// A hinge about z at `pivot` (vehicle space) tying `a` to `b`.
platform::HingeJoint& hinge(GameObject& a, GameObject* b, glm::vec3 pivot, float minDeg,
                            float maxDeg) {
    auto& j = a.addComponent<platform::HingeJoint>();
    if (b) j.connectedBody = platform::Ref(b->getComponent<RigidBody>());
    // The anchor is in a's local space: undo a's pose in the vehicle.
    const glm::vec3 local =
        glm::inverse(a.transform().localRotation) * (pivot - a.transform().localPosition);
    j.anchor = local;
    j.axis = glm::inverse(a.transform().localRotation) * glm::vec3(0, 0, 1);
    j.secondaryAxis = glm::inverse(a.transform().localRotation) * glm::vec3(1, 0, 0);
    if (maxDeg > minDeg) j.limits = platform::JointLimits{minDeg, maxDeg};
    return j;
}

/// A fork on a sprung slide along the frame's y axis (the suspension).
void suspension(GameObject& fork, GameObject& frame, const VehicleDef& def) {
    auto& j = fork.addComponent<platform::ConfigurableJoint>();
    j.connectedBody = platform::Ref(frame.getComponent<RigidBody>());
    j.axis = {1, 0, 0};
    j.secondaryAxis = {0, 1, 0};
    j.xMotion = platform::JointMotion::Locked;
    j.yMotion = platform::JointMotion::Limited;
    j.zMotion = platform::JointMotion::Locked;
    j.angularXMotion = j.angularYMotion = j.angularZMotion = platform::JointMotion::Locked;
    j.linearLimit = def.suspensionTravel;
    j.yDrive = {def.suspensionSpring, def.suspensionDamper};
}

GameObject& wheel(platform::Scene& scene, GameObject& parent, int layer, const char* name,
                  glm::vec3 at, const VehicleDef& def, GameObject& fork) {
    GameObject& o = part(scene, parent, {name, at, def.wheelMass, layer});
    // A sphere rolls cleanly on boxes and hulls where a cylinder's contacts chatter; in the
    // riding plane the two are the same wheel.
    auto& tyre = o.addComponent<platform::SphereCollider>();
    tyre.radius = def.wheelRadius;
    tyre.friction = def.tyreGrip;
    hinge(o, &fork, at, 0, 0);
    return o;
}

}  // namespace

namespace {

/// The machine's bodies: the frame with its engine sound, the two forks on their suspension
/// and the two wheels on their axles.
struct Machine {
    GameObject& frame;
    GameObject& rearFork;
    GameObject& frontFork;
    GameObject& rearWheel;
    GameObject& frontWheel;
};

Machine buildMachine(platform::Scene& scene, GameObject& vehicle, const VehicleDef& def,
                     const BikeLayers& layers, const BikeFittings& fittings) {
    const float half = def.wheelBase * 0.5f;
    const glm::vec3 paint = def.color;
    const MachineLayout at = machineLayout(def);
    GameObject& frame = box(scene, vehicle, {"Frame", at.frame, def.frameMass, layers.bike},
                            {def.wheelBase * 0.75f, 0.28f, 0.26f}, paint);
    if (fittings.frame) fittings.frame(frame);
    auto& engineSound = frame.addComponent<platform::AudioSource>();
    engineSound.clip = soundBank().engine;
    engineSound.loop = true;
    engineSound.playOnAwake = true;
    engineSound.volume = 0.5f;
    engineSound.channel = platform::AudioChannel::Engine;
    GameObject& rev = scene.createObject("EngineRevving", &frame);
    auto& revving = rev.addComponent<platform::AudioSource>();
    revving.clip = soundBank().engineRevving;
    revving.loop = true;
    revving.playOnAwake = true;
    revving.volume = 0.0f;
    revving.channel = platform::AudioChannel::Engine;
    auto& voices = frame.addComponent<EngineVoices>();
    voices.low = platform::Ref(&engineSound);
    voices.high = platform::Ref(&revving);

    // The forks' boxes stop short of the axles, so the ground probe from the rear axle never
    // starts inside one.
    GameObject& rearFork = box(scene, vehicle, {"RearFork", at.rearFork, def.forkMass, layers.bike},
                               {half - 0.18f, 0.07f, 0.2f}, paint * 0.6f);
    GameObject& frontFork =
        box(scene, vehicle, {"FrontFork", at.frontFork, def.forkMass, layers.bike},
            {0.07f, 0.42f, 0.2f}, {0.7f, 0.7f, 0.72f});
    suspension(rearFork, frame, def);
    suspension(frontFork, frame, def);
    GameObject& rearWheel =
        wheel(scene, vehicle, layers.bike, "RearWheel", at.rearWheel, def, rearFork);
    GameObject& frontWheel =
        wheel(scene, vehicle, layers.bike, "FrontWheel", at.frontWheel, def, frontFork);
    // What shows is the model; the boxes and spheres above are what collides.
    for (const BikePiece& piece : machinePieces(def))
        for (GameObject* o : {&frame, &rearFork, &frontFork, &rearWheel, &frontWheel})
            if (o->name == piece.part) wear(*o, piece.mesh);
    return {frame, rearFork, frontFork, rearWheel, frontWheel};
}

/// Where the rider's joints sit, in the vehicle's space: seated over the frame, hands on the
/// bars, feet on the pegs. `side` is half the width between his left and right limbs.
struct RiderPoints {
    float seat;
    glm::vec3 shoulder, elbow, hand, hip, knee, foot, side;
};

RiderPoints riderPoints(const VehicleDef& def) {
    const float r = def.wheelRadius;
    const float seat = r + 0.62f;
    return {.seat = seat,
            .shoulder = {-0.08f, seat + 0.62f, 0.0f},
            .elbow = {0.14f, seat + 0.46f, 0.0f},
            .hand = {def.wheelBase * 0.5f * 0.8f, seat + 0.38f, 0.0f},
            .hip = {-0.2f, seat + 0.06f, 0.0f},
            .knee = {0.14f, seat + 0.02f, 0.0f},
            .foot = {0.0f, r + 0.12f, 0.0f},
            .side = {0.0f, 0.0f, 0.17f}};
}

struct Rider {
    GameObject& pelvis;
    GameObject& torso;
    GameObject& head;
    GameObject& leftLowerArm;
    GameObject& rightLowerArm;
    GameObject& leftShin;
    GameObject& rightShin;
};

struct Limbs {
    GameObject &leftUpperArm, &rightUpperArm, &leftLowerArm, &rightLowerArm;
    GameObject &leftThigh, &rightThigh, &leftShin, &rightShin;
};

/// The rider's arms and legs, drawn in his suit with gloves and boots.
Limbs buildLimbs(platform::Scene& scene, GameObject& rider, const VehicleDef& def, int layer,
                 const RiderPoints& at) {
    const glm::vec3 suit = def.riderColor, trousers = def.riderColor * 0.7f;
    const float mass = def.riderMass;
    const glm::vec3 side = at.side, legSide = at.side * 0.6f;
    auto one = [&](const char* name, glm::vec3 from, glm::vec3 to, float radius, float share,
                   const LimbLook& drawn) -> GameObject& {
        return limb(scene, rider, layer, name, from, to, radius, mass * share, drawn);
    };
    const LimbLook upperArm{suit, 0.042f}, lowerArm{suit, 0.036f, LimbEnd::Glove};
    const LimbLook thigh{trousers, 0.058f}, shin{trousers, 0.05f, LimbEnd::Boot};
    return {one("LeftUpperArm", at.shoulder + side, at.elbow + side, 0.05f, 0.04f, upperArm),
            one("RightUpperArm", at.shoulder - side, at.elbow - side, 0.05f, 0.04f, upperArm),
            one("LeftLowerArm", at.elbow + side, at.hand + side, 0.045f, 0.025f, lowerArm),
            one("RightLowerArm", at.elbow - side, at.hand - side, 0.045f, 0.025f, lowerArm),
            one("LeftUpperLeg", at.hip + legSide, at.knee + legSide, 0.07f, 0.09f, thigh),
            one("RightUpperLeg", at.hip - legSide, at.knee - legSide, 0.07f, 0.09f, thigh),
            one("LeftLowerLeg", at.knee + legSide, at.foot + legSide, 0.055f, 0.055f, shin),
            one("RightLowerLeg", at.knee - legSide, at.foot - legSide, 0.055f, 0.055f, shin)};
}

/// The rider's bodies and the joints between them, so he falls like a person once let go.
Rider buildRider(platform::Scene& scene, GameObject& vehicle, const VehicleDef& def,
                 const BikeLayers& layers, const RiderPoints& at) {
    const glm::vec3 suit = def.riderColor;
    const float mass = def.riderMass;  // shared out roughly as a person's weight is
    const int layer = layers.rider;
    const glm::vec3 side = at.side;
    GameObject& rider = scene.createObject("Rider", &vehicle);
    const glm::vec3 pelvisSize{0.26f, 0.18f, 0.3f}, torsoSize{0.24f, 0.48f, 0.32f};
    GameObject& pelvis =
        box(scene, rider, {"Pelvis", {-0.22f, at.seat + 0.08f, 0.0f}, mass * 0.15f, layer},
            pelvisSize, suit);
    wear(pelvis, pelvisMesh(pelvisSize, suit));
    GameObject& torso =
        box(scene, rider, {"Torso", {-0.14f, at.seat + 0.42f, 0.0f}, mass * 0.34f, layer},
            torsoSize, suit);
    wear(torso, torsoMesh(torsoSize, suit));
    GameObject& head =
        part(scene, rider, {"Head", {-0.06f, at.seat + 0.82f, 0.0f}, mass * 0.08f, layer});
    head.addComponent<platform::SphereCollider>().radius = 0.13f;
    wear(head, helmetMesh(def.color));

    const Limbs l = buildLimbs(scene, rider, def, layer, at);
    hinge(head, &torso, {-0.08f, at.seat + 0.68f, 0.0f}, -40, 40);
    hinge(torso, &pelvis, {-0.2f, at.seat + 0.16f, 0.0f}, -30, 45);
    hinge(l.leftUpperArm, &torso, at.shoulder + side, -120, 90);
    hinge(l.rightUpperArm, &torso, at.shoulder - side, -120, 90);
    hinge(l.leftLowerArm, &l.leftUpperArm, at.elbow + side, -5, 140);
    hinge(l.rightLowerArm, &l.rightUpperArm, at.elbow - side, -5, 140);
    hinge(l.leftThigh, &pelvis, at.hip + side * 0.6f, -100, 60);
    hinge(l.rightThigh, &pelvis, at.hip - side * 0.6f, -100, 60);
    hinge(l.leftShin, &l.leftThigh, at.knee + side * 0.6f, -140, 5);
    hinge(l.rightShin, &l.rightThigh, at.knee - side * 0.6f, -140, 5);
    return {pelvis, torso, head, l.leftLowerArm, l.rightLowerArm, l.leftShin, l.rightShin};
}

/// What holds the rider on the bike until a crash: his hands on the bars, his feet on the pegs,
/// his hips on a sprung seat.
struct Hold {
    platform::HingeJoint& leftHand;
    platform::HingeJoint& rightHand;
    platform::HingeJoint& leftFoot;
    platform::HingeJoint& rightFoot;
    platform::ConfigurableJoint& hips;
};

Hold holdRiderOn(GameObject& frame, const Rider& rider, const RiderPoints& at,
                 const VehicleDef& def) {
    auto& leftHand = hinge(rider.leftLowerArm, &frame, at.hand + at.side, 0, 0);
    auto& rightHand = hinge(rider.rightLowerArm, &frame, at.hand - at.side, 0, 0);
    auto& leftFoot = hinge(rider.leftShin, &frame, at.foot + at.side * 0.6f, 0, 0);
    auto& rightFoot = hinge(rider.rightShin, &frame, at.foot - at.side * 0.6f, 0, 0);
    auto& hips = rider.pelvis.addComponent<platform::ConfigurableJoint>();
    hips.connectedBody = platform::Ref(frame.getComponent<RigidBody>());
    hips.xMotion = hips.yMotion = platform::JointMotion::Limited;
    hips.zMotion = platform::JointMotion::Locked;
    hips.angularXMotion = hips.angularYMotion = platform::JointMotion::Locked;
    hips.angularZMotion = platform::JointMotion::Limited;
    hips.linearLimit = 0.2f;
    hips.angularZLimit = 30.0f;
    hips.xDrive = {def.seatSpring, def.seatDamper};
    hips.yDrive = {1.5f * def.seatSpring, 1.5f * def.seatDamper};
    return {leftHand, rightHand, leftFoot, rightFoot, hips};
}

/// Crash sensors: slightly larger trigger shells on the parts that meet the ground first.
void addCrashSensors(platform::Scene& scene, const Rider& rider, const BikeLayers& layers,
                     const BikeFittings& fittings) {
    for (GameObject* sensorOn : {&rider.head, &rider.torso}) {
        GameObject& sensor = scene.createObject(sensorOn->name + "Sensor", sensorOn);
        sensor.layer = layers.rider;
        if (sensorOn == &rider.head) {
            auto& s = sensor.addComponent<platform::SphereCollider>();
            s.radius = 0.16f;
            s.isTrigger = true;
        } else {
            auto& s = sensor.addComponent<platform::BoxCollider>();
            s.size = {0.3f, 0.54f, 0.36f};
            s.isTrigger = true;
        }
        addCrashSparks(scene, sensor);
        if (fittings.crashSensor) {
            fittings.crashSensor(sensor);
            continue;
        }
        auto& trigger = sensor.addComponent<BodyTrigger>();
        trigger.bonesCrackSound = soundBank().bonesCrack;
        trigger.hitSound = soundBank().hit;
        trigger.oohCrowdSound = soundBank().oohCrowd;
    }
}

/// Thin grey puffs from the exhaust, rising and fading as they drift back.
void addExhaust(platform::Scene& scene, GameObject& frame, glm::vec3 tip) {
    GameObject& o = scene.createObject("Exhaust", &frame);
    o.transform().setLocalPosition(tip - frame.transform().localPosition);
    auto& puffs = o.addComponent<platform::ParticleSystem>();
    puffs.emissionRate = 12.0f;
    puffs.lifetime = 0.9f;
    puffs.startSpeed = 0.7f;
    puffs.spread = 0.3f;
    puffs.direction = {-1.0f, 0.3f, 0.0f};
    puffs.gravity = -0.6f;  // warm: it rises
    puffs.size = 0.16f;
    puffs.color = {0.62f, 0.62f, 0.64f, 0.3f};
    puffs.maxParticles = 40;
    puffs.playOnAwake = true;
}

/// A puff of dust and a thud when the bike lands from a jump, as strong as the fall.
void addLandingEffects(platform::Scene& scene, GameObject& vehicle, GameObject& rearWheel,
                       Motorcycle_Controller& bike) {
    GameObject& o = scene.createObject("LandingDust", &rearWheel);
    auto& dust = o.addComponent<platform::ParticleSystem>();
    dust.lifetime = 0.8f;
    dust.startSpeed = 2.5f;
    dust.spread = 1.0f;
    dust.direction = {0.0f, 1.0f, 0.0f};
    dust.gravity = 2.0f;
    dust.size = 0.22f;
    dust.color = {0.62f, 0.52f, 0.4f, 0.55f};
    dust.maxParticles = 120;
    auto& voice = rearWheel.addComponent<platform::AudioSource>();
    voice.channel = platform::AudioChannel::Effects;
    auto& landing = vehicle.addComponent<LandingEffects>();
    landing.bike = platform::Ref(&bike);
    landing.dust = platform::Ref(&dust);
    landing.voice = platform::Ref(&voice);
    landing.thud = soundBank().landing;
}

Motorcycle_Controller& addController(GameObject& vehicle, const Machine& machine, const Hold& hold,
                                     platform::ParticleSystem& dirt, const VehicleDef& def) {
    auto bodyOf = [](GameObject& o) { return platform::Ref(o.getComponent<RigidBody>()); };
    auto& bike = vehicle.addComponent<Motorcycle_Controller>();
    bike.body = bodyOf(machine.frame);
    bike.frontFork = bodyOf(machine.frontFork);
    bike.rearFork = bodyOf(machine.rearFork);
    bike.frontWheel = bodyOf(machine.frontWheel);
    bike.rearWheel = bodyOf(machine.rearWheel);
    bike.leftHand = hold.leftHand;
    bike.rightHand = hold.rightHand;
    bike.leftFoot = hold.leftFoot;
    bike.rightFoot = hold.rightFoot;
    bike.hips = hold.hips;
    bike.dirt = dirt;
    bike.speed = def.speed;
    bike.groundedWeightFactor = def.groundedWeightFactor;
    bike.inAirRotationSpeed = def.inAirRotationSpeed;
    bike.wheelieStrength = def.wheelieStrength;
    bike.leanSpeed = def.leanSpeed;
    bike.leanBackwardTargetPosition = def.leanBackwardTargetPosition;
    bike.leanForwardTargetPosition = def.leanForwardTargetPosition;
    // Desktop players steer with the keyboard or a pad; touch areas and tilt still work on a
    // phone build, which sets this back on.
    bike.forMobile = false;
    return bike;
}

}  // namespace

Motorcycle_Controller& buildBike(platform::Scene& scene, GameObject& vehicle, const VehicleDef& def,
                                 const BikeFittings& fittings) {
    const BikeLayers layers = bikeLayers();
    const Machine machine = buildMachine(scene, vehicle, def, layers, fittings);
    const RiderPoints at = riderPoints(def);
    const Rider rider = buildRider(scene, vehicle, def, layers, at);
    const Hold hold = holdRiderOn(machine.frame, rider, at, def);
    addCrashSensors(scene, rider, layers, fittings);

    // Planar riding: the bike's bodies stay in the x-y plane until a crash frees them.
    for (GameObject* o : {&machine.frame, &machine.rearFork, &machine.frontFork, &machine.rearWheel,
                          &machine.frontWheel})
        o->getComponent<RigidBody>()->constraints = kPlanar;

    GameObject& dirtObject = scene.createObject("Dirt", &vehicle);
    dirtObject.transform().setLocalPosition({-def.wheelBase * 0.5f, def.wheelRadius, 0.0f});
    auto& dirt = dirtObject.addComponent<platform::ParticleSystem>();
    if (const auto tip = exhaustTip(def)) addExhaust(scene, machine.frame, *tip);
    Motorcycle_Controller& bike = addController(vehicle, machine, hold, dirt, def);
    machine.frame.getComponent<EngineVoices>()->bike = platform::Ref(&bike);
    addLandingEffects(scene, vehicle, machine.rearWheel, bike);
    return bike;
}

}  // namespace game
