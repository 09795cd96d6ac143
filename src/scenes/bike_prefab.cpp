#include "scenes/bike_prefab.hpp"

#include <cassert>

#include <glm/gtc/quaternion.hpp>

#include "platform/audio/audio_source.hpp"
#include "platform/audio/synth.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "riding/body_trigger.hpp"
#include "riding/motorcycle_controller.hpp"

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

GameObject& box(platform::Scene& scene, GameObject& parent, const PartDef& p, glm::vec3 size,
                glm::vec3 color) {
    GameObject& o = part(scene, parent, p);
    o.addComponent<platform::BoxCollider>().size = size;
    look(o, Primitive::Box, size, color);
    return o;
}

/// A limb: a capsule from `from` to `to` (in the vehicle's space), lying in the x-y plane.
GameObject& limb(platform::Scene& scene, GameObject& parent, int layer, const char* name,
                 glm::vec3 from, glm::vec3 to, float radius, float mass, glm::vec3 color) {
    const glm::vec3 mid = (from + to) * 0.5f;
    GameObject& o = part(scene, parent, {name, mid, mass, layer});
    const glm::vec3 d = to - from;
    const float angle = std::atan2(d.y, d.x);
    o.transform().setLocalRotation(glm::angleAxis(angle, glm::vec3(0, 0, 1)));
    auto& c = o.addComponent<platform::CapsuleCollider>();
    c.radius = radius;
    c.height = glm::length(d) + 2.0f * radius;
    c.direction = 0;
    look(o, Primitive::Capsule, {c.height, radius * 2, radius * 2}, color);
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
    // The cylinder mesh stands along y: a child turns the look, not the body, onto the z axle.
    GameObject& rubber = scene.createObject(std::string(name) + "Tyre", &o);
    rubber.transform().setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    look(rubber, Primitive::Cylinder, {def.wheelRadius * 2, 0.14f, def.wheelRadius * 2},
         {0.08f, 0.08f, 0.08f});
    GameObject& hub = scene.createObject(std::string(name) + "Hub", &o);
    hub.transform().setLocalPosition({def.wheelRadius * 0.55f, 0.0f, 0.0f});
    look(hub, Primitive::Box, {0.12f, 0.05f, 0.16f}, {0.75f, 0.75f, 0.78f});  // shows it turning
    hinge(o, &fork, at, 0, 0);
    return o;
}

}  // namespace

const BikeSounds& bikeSounds() {
    static const BikeSounds sounds{
        platform::synth::tone("engine", 90.0f, 1.0f, 0.35f),
        platform::synth::noiseBurst("bones crack", 0.25f, 18.0f, 7),
        platform::synth::noiseBurst("hit", 0.4f, 9.0f, 11),
        platform::synth::tone("ooh crowd", 220.0f, 1.2f, 0.25f),
    };
    return sounds;
}

Motorcycle_Controller& buildBike(platform::Scene& scene, GameObject& vehicle,
                                 const VehicleDef& def) {
    const float r = def.wheelRadius;
    const float half = def.wheelBase * 0.5f;
    const glm::vec3 rearAxle{-half, r, 0.0f};
    const glm::vec3 frontAxle{half, r, 0.0f};
    const glm::vec3 paint = def.color;
    const BikeLayers layers = bikeLayers();

    GameObject& frame =
        box(scene, vehicle, {"Frame", {0.0f, r + 0.44f, 0.0f}, def.frameMass, layers.bike},
            {def.wheelBase * 0.75f, 0.28f, 0.26f}, paint);
    auto& engineSound = frame.addComponent<platform::AudioSource>();
    engineSound.clip = bikeSounds().engine;
    engineSound.loop = true;
    engineSound.playOnAwake = true;
    engineSound.volume = 0.6f;

    // The forks' boxes stop short of the axles, so the ground probe from the rear axle never
    // starts inside one.
    GameObject& rearFork = box(
        scene, vehicle,
        {"RearFork", {(-half + 0.08f - 0.1f) * 0.5f, r + 0.08f, 0.0f}, def.forkMass, layers.bike},
        {half - 0.18f, 0.07f, 0.2f}, paint * 0.6f);
    GameObject& frontFork = box(
        scene, vehicle, {"FrontFork", {half - 0.02f, r + 0.34f, 0.0f}, def.forkMass, layers.bike},
        {0.07f, 0.42f, 0.2f}, {0.7f, 0.7f, 0.72f});
    suspension(rearFork, frame, def);
    suspension(frontFork, frame, def);
    GameObject& rearWheel =
        wheel(scene, vehicle, layers.bike, "RearWheel", rearAxle, def, rearFork);
    GameObject& frontWheel =
        wheel(scene, vehicle, layers.bike, "FrontWheel", frontAxle, def, frontFork);

    // The rider, seated over the frame, hands on the bars, feet on the pegs.
    const float seat = r + 0.62f;
    const glm::vec3 skin{0.9f, 0.72f, 0.58f};
    const glm::vec3 suit = def.riderColor;
    const float m = def.riderMass;  // shared out roughly as a person's weight is
    GameObject& rider = scene.createObject("Rider", &vehicle);
    GameObject& pelvis =
        box(scene, rider, {"Pelvis", {-0.22f, seat + 0.08f, 0.0f}, m * 0.15f, layers.rider},
            {0.26f, 0.18f, 0.3f}, suit);
    GameObject& torso =
        box(scene, rider, {"Torso", {-0.14f, seat + 0.42f, 0.0f}, m * 0.34f, layers.rider},
            {0.24f, 0.48f, 0.32f}, suit);
    GameObject& head =
        part(scene, rider, {"Head", {-0.06f, seat + 0.82f, 0.0f}, m * 0.08f, layers.rider});
    head.addComponent<platform::SphereCollider>().radius = 0.13f;
    look(head, Primitive::Sphere, glm::vec3(0.26f), {0.95f, 0.95f, 0.95f});

    const glm::vec3 shoulder{-0.08f, seat + 0.62f, 0.0f};
    const glm::vec3 elbow{0.14f, seat + 0.46f, 0.0f};
    const glm::vec3 hand{half * 0.8f, seat + 0.38f, 0.0f};
    const glm::vec3 hip{-0.2f, seat + 0.06f, 0.0f};
    const glm::vec3 knee{0.14f, seat + 0.02f, 0.0f};
    const glm::vec3 foot{0.0f, r + 0.12f, 0.0f};
    const glm::vec3 side{0.0f, 0.0f, 0.17f};

    GameObject& lUpperArm = limb(scene, rider, layers.rider, "LeftUpperArm", shoulder + side,
                                 elbow + side, 0.05f, m * 0.04f, suit);
    GameObject& rUpperArm = limb(scene, rider, layers.rider, "RightUpperArm", shoulder - side,
                                 elbow - side, 0.05f, m * 0.04f, suit);
    GameObject& lLowerArm = limb(scene, rider, layers.rider, "LeftLowerArm", elbow + side,
                                 hand + side, 0.045f, m * 0.025f, skin);
    GameObject& rLowerArm = limb(scene, rider, layers.rider, "RightLowerArm", elbow - side,
                                 hand - side, 0.045f, m * 0.025f, skin);
    GameObject& lThigh = limb(scene, rider, layers.rider, "LeftUpperLeg", hip + side * 0.6f,
                              knee + side * 0.6f, 0.07f, m * 0.09f, suit);
    GameObject& rThigh = limb(scene, rider, layers.rider, "RightUpperLeg", hip - side * 0.6f,
                              knee - side * 0.6f, 0.07f, m * 0.09f, suit);
    GameObject& lShin = limb(scene, rider, layers.rider, "LeftLowerLeg", knee + side * 0.6f,
                             foot + side * 0.6f, 0.055f, m * 0.055f, suit * 0.7f);
    GameObject& rShin = limb(scene, rider, layers.rider, "RightLowerLeg", knee - side * 0.6f,
                             foot - side * 0.6f, 0.055f, m * 0.055f, suit * 0.7f);

    // The body's own joints, so he falls like a person once let go.
    hinge(head, &torso, {-0.08f, seat + 0.68f, 0.0f}, -40, 40);
    hinge(torso, &pelvis, {-0.2f, seat + 0.16f, 0.0f}, -30, 45);
    hinge(lUpperArm, &torso, shoulder + side, -120, 90);
    hinge(rUpperArm, &torso, shoulder - side, -120, 90);
    hinge(lLowerArm, &lUpperArm, elbow + side, -5, 140);
    hinge(rLowerArm, &rUpperArm, elbow - side, -5, 140);
    hinge(lThigh, &pelvis, hip + side * 0.6f, -100, 60);
    hinge(rThigh, &pelvis, hip - side * 0.6f, -100, 60);
    hinge(lShin, &lThigh, knee + side * 0.6f, -140, 5);
    hinge(rShin, &rThigh, knee - side * 0.6f, -140, 5);

    // What holds him on the bike until a crash.
    auto& leftHand = hinge(lLowerArm, &frame, hand + side, 0, 0);
    auto& rightHand = hinge(rLowerArm, &frame, hand - side, 0, 0);
    auto& leftFoot = hinge(lShin, &frame, foot + side * 0.6f, 0, 0);
    auto& rightFoot = hinge(rShin, &frame, foot - side * 0.6f, 0, 0);
    auto& hips = pelvis.addComponent<platform::ConfigurableJoint>();
    hips.connectedBody = platform::Ref(frame.getComponent<RigidBody>());
    hips.xMotion = hips.yMotion = platform::JointMotion::Limited;
    hips.zMotion = platform::JointMotion::Locked;
    hips.angularXMotion = hips.angularYMotion = platform::JointMotion::Locked;
    hips.angularZMotion = platform::JointMotion::Limited;
    hips.linearLimit = 0.2f;
    hips.angularZLimit = 30.0f;
    hips.xDrive = {4000.0f, 200.0f};
    hips.yDrive = {6000.0f, 300.0f};

    // Crash sensors: slightly larger trigger shells on the parts that meet the ground first.
    for (GameObject* sensorOn : {&head, &torso}) {
        GameObject& sensor = scene.createObject(sensorOn->name + "Sensor", sensorOn);
        sensor.layer = layers.rider;
        if (sensorOn == &head) {
            auto& s = sensor.addComponent<platform::SphereCollider>();
            s.radius = 0.16f;
            s.isTrigger = true;
        } else {
            auto& s = sensor.addComponent<platform::BoxCollider>();
            s.size = {0.3f, 0.54f, 0.36f};
            s.isTrigger = true;
        }
        auto& trigger = sensor.addComponent<BodyTrigger>();
        trigger.bonesCrackSound = bikeSounds().bonesCrack;
        trigger.hitSound = bikeSounds().hit;
        trigger.oohCrowdSound = bikeSounds().oohCrowd;
    }

    // Planar riding: the bike's bodies stay in the x-y plane until a crash frees them.
    for (GameObject* o : {&frame, &rearFork, &frontFork, &rearWheel, &frontWheel})
        o->getComponent<RigidBody>()->constraints = kPlanar;

    GameObject& dirtObject = scene.createObject("Dirt", &vehicle);
    dirtObject.transform().setLocalPosition(rearAxle);
    auto& dirt = dirtObject.addComponent<platform::ParticleSystem>();

    auto& bike = vehicle.addComponent<Motorcycle_Controller>();
    bike.body = platform::Ref(frame.getComponent<RigidBody>());
    bike.frontFork = platform::Ref(frontFork.getComponent<RigidBody>());
    bike.rearFork = platform::Ref(rearFork.getComponent<RigidBody>());
    bike.frontWheel = platform::Ref(frontWheel.getComponent<RigidBody>());
    bike.rearWheel = platform::Ref(rearWheel.getComponent<RigidBody>());
    bike.leftHand = leftHand;
    bike.rightHand = rightHand;
    bike.leftFoot = leftFoot;
    bike.rightFoot = rightFoot;
    bike.hips = hips;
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

}  // namespace game
