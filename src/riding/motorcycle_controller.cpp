/*
 * Drives the bike by torques on its rigid bodies and turns a reported crash into a thrown rider.
 * Each physics step reads the devices into shared static flags, lets an input tap replace them,
 * then applies hip lean, throttle, brake and body torque, and last probes the ground for the next
 * step. The frame update handles the engine note and the restart keys. Both paths check the crash
 * flag that the rider's sensors raise, and whichever sees it first carries the crash out, once.
 * The statics outlive a scene, so awake and start must clear what a new ride may not inherit.
 */
#include "riding/motorcycle_controller.hpp"

#include <algorithm>
#include <cmath>

#include "course/checkpoint.hpp"
#include "platform/base/errors.hpp"
#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "riding/follow_cameras.hpp"
#include "riding/ride_input.hpp"

namespace game {

using platform::engine;
using platform::ForceMode;

// crash is the request, raised from outside by a sensor; crashed records that carryOutCrash has
// acted on it. Keeping the two apart makes the crash happen once.
bool Motorcycle_Controller::crash = false;
bool Motorcycle_Controller::crashed = false;
int Motorcycle_Controller::score = 0;
bool Motorcycle_Controller::accelerate = false;
bool Motorcycle_Controller::brake = false;
bool Motorcycle_Controller::left = false;
bool Motorcycle_Controller::right = false;
bool Motorcycle_Controller::leftORright = false;
// Held riding buttons, kept apart from the device flags because gatherInput overwrites those on
// each step. CheckSpeed: 0 none, 1 throttle, 2 brake. CheckRotation: 0 none, 1 lean back, 2 lean
// forward.
int Motorcycle_Controller::CheckSpeed = 0;
int Motorcycle_Controller::CheckRotation = 0;
platform::Ref<Motorcycle_Controller> Motorcycle_Controller::instance;

namespace {

constexpr float kBrakeTorque = 50.0f;
constexpr float kTiltThreshold = 0.07f;
constexpr float kProbeLength = 0.4f;

float clampPitch(float p) {
    return std::clamp(p, 0.5f, 1.8f);
}

bool landscape() {
    auto o = engine().app().orientation;
    return o == platform::ScreenOrientation::LandscapeLeft ||
           o == platform::ScreenOrientation::LandscapeRight;
}

// Throws instead of returning null, so a bike built without a collider stops in start with the
// body's name in the message.
platform::Collider& colliderOf(platform::RigidBody& body) {
    auto* c = body.gameObject().getComponentInChildren<platform::Collider>(true);
    if (!c) throw platform::MissingReferenceError(body.gameObject().name + " has no collider");
    return *c;
}

}  // namespace

void Motorcycle_Controller::resetStatics() {
    crash = crashed = false;
    score = 0;
    accelerate = brake = left = right = leftORright = false;
    CheckSpeed = CheckRotation = 0;
    instance.reset();
}

void Motorcycle_Controller::awake() {
    // Sensors and other scripts reach the bike through this reference, so the bike that woke last
    // is the one they act on.
    instance = *this;
    CheckSpeed = 0;
    // A lean button held while the old scene went has no release to come: its button is gone.
    CheckRotation = 0;
    rearWheel->setFreezeRotation(true);  // parking brake until the first controlled step
    accelerate = false;
    brake = false;
}

void Motorcycle_Controller::start() {
    crash = false;
    crashed = false;
    isControllable = true;

    if (platform::GameObject* buttons = engine().scenes().active().find("mobile buttons")) {
        mobileButtons = *buttons;
        // A missing child gives an empty reference, which gatherInput treats as an area that is
        // never hit.
        auto touchArea = [&](const char* name) -> Ref<platform::TouchElement> {
            platform::Transform* child = buttons->transform().find(name);
            return child ? Ref<platform::TouchElement>(
                               child->gameObject().getComponent<platform::TouchElement>())
                         : Ref<platform::TouchElement>();
        };
        throttleTexture = touchArea("throttle");
        brakeTexture = touchArea("brake");
        leftTexture = touchArea("left");
        rightTexture = touchArea("right");
    }

    setFollowTarget(body->gameObject());

    platform::Physics::ignoreCollision(colliderOf(*frontWheel), colliderOf(*body), true);
    platform::Physics::ignoreCollision(colliderOf(*rearWheel), colliderOf(*body), true);
    const int moto = platform::Physics::nameToLayer("Motorcycle");
    const int ragdoll = platform::Physics::nameToLayer("Ragdoll");
    // The rider sits in contact with the bike, so their layers must not collide while he rides.
    // carryOutCrash turns this pair back on, and the next bike's start turns it off again.
    platform::Physics::ignoreLayerCollision(moto, ragdoll, true);
    platform::Physics::ignoreLayerCollision(moto, moto, true);

    audioSource =
        Ref<platform::AudioSource>(body->gameObject().getComponent<platform::AudioSource>());
    // speed is both the throttle torque and the cap on wheel spin, so raising it changes
    // acceleration and top speed together.
    rearWheel->maxAngularVelocity = speed;
    frontWheel->maxAngularVelocity = speed;
}

// is2D chooses which camera script must be present. A missing camera or script throws, both at the
// start and when a crash moves the view to the rider.
void Motorcycle_Controller::setFollowTarget(Ref<platform::GameObject> target) {
    platform::GameObject* camera = engine().findWithTag("MainCamera");
    if (!camera) throw platform::MissingReferenceError("the scene has no main camera");
    if (is2D) {
        auto* follow = camera->getComponent<CameraFollow2D>();
        if (!follow) throw platform::MissingReferenceError("the main camera has no CameraFollow2D");
        follow->target = target;
    } else {
        auto* follow = camera->getComponent<SmoothFollow>();
        if (!follow) throw platform::MissingReferenceError("the main camera has no SmoothFollow");
        follow->target = target;
    }
}

void Motorcycle_Controller::update() {
    const float dt = engine().time().deltaTime();
    if (isControllable) {
        // The riding flags as the frame's last step read them (or the frame before, in a frame
        // without a step): the engine note follows them once a frame.
        tapFrameInput();
        if (accelerate) {
            const glm::vec3 w = rearWheel->angularVelocity();
            // The note rises with the square of wheel spin. With speed 40, spin 20 and dt 0.02 it
            // is 1 + 400 / 40 * 2 * 0.02 = 1.4, and the common decay below takes it to 1.36.
            pitch = clampPitch(1.0f + (glm::dot(w, w) / speed) * 2.0f * dt);
        } else {
            pitch = clampPitch(pitch - 2.0f * dt);
        }
    }
    if (crash && !crashed) carryOutCrash();
    // Runs in every state, so the note also dies away after a crash or a finish. Coasting under
    // control it comes on top of the decay above: 0.08 a frame at dt 0.02.
    pitch = clampPitch(pitch - 2.0f * dt);
    if (auto* source = audioSource.get()) source->pitch = pitch;
    reloads();
}

void Motorcycle_Controller::gatherInput() {
    const platform::Input& input = engine().input();
    if (forMobile) {
        // Cleared first because the branches below only ever set flags; otherwise a lifted finger
        // would leave its flag on.
        accelerate = brake = left = right = leftORright = false;
        if (usingAccelerometer && landscape()) {
            const float ax = input.acceleration().x;
            // The threshold leaves a dead zone around level: a tilt of 0.10 leans left, -0.10
            // leans right, and 0.05 does nothing.
            if (ax > kTiltThreshold)
                left = true;
            else if (ax < -kTiltThreshold)
                right = true;
            if (left || right) leftORright = true;
        }
        auto on = [](const Ref<platform::TouchElement>& area, glm::vec2 p) {
            const platform::TouchElement* e = area.get();
            return e && e->hitTest(p);
        };
        // All touches are tested against all areas, so one finger can hold the throttle while
        // another leans.
        for (const platform::Touch& t : input.touches()) {
            if (t.phase == platform::TouchPhase::Ended || t.phase == platform::TouchPhase::Canceled)
                continue;
            if (on(throttleTexture, t.position)) accelerate = true;
            if (on(brakeTexture, t.position)) brake = true;
            if (on(leftTexture, t.position)) left = true;
            if (on(rightTexture, t.position)) right = true;
            if (left || right) leftORright = true;
        }
    } else {
        const float h = input.getAxisRaw("Horizontal");
        const float v = input.getAxisRaw("Vertical");
        leftORright = h != 0.0f;
        right = h > 0.0f;
        left = h < 0.0f;
        accelerate = v > 0.0f || input.getJoystickButton(2);
        brake = v < 0.0f || input.getJoystickButton(1);
    }
}

void Motorcycle_Controller::tapFrameInput() {
    RideInputTap* tap = rideInputTap();
    if (!tap) return;
    // CheckSpeed is not part of the frame record; a tap can change it only in tapStepInput.
    FrameRideInput in{accelerate, brake, left, right, leftORright, CheckRotation};
    tap->frame(in);
    accelerate = in.accelerate;
    brake = in.brake;
    left = in.left;
    right = in.right;
    leftORright = in.leftORright;
    CheckRotation = in.checkRotation;
}

void Motorcycle_Controller::tapStepInput() {
    // Stored before the tap is looked up, because leanStep reads stepTilt_ whether or not a tap is
    // present.
    stepTilt_ = engine().input().acceleration().x;
    RideInputTap* tap = rideInputTap();
    if (!tap) return;
    StepRideInput in{accelerate, brake, left, right, CheckSpeed, CheckRotation, stepTilt_};
    tap->step(in);
    accelerate = in.accelerate;
    brake = in.brake;
    left = in.left;
    right = in.right;
    CheckSpeed = in.checkSpeed;
    CheckRotation = in.checkRotation;
    stepTilt_ = in.tilt;
}

void Motorcycle_Controller::leanHips(float dt) {
    // The share of the remaining way covered in this step: leanSpeed 5 at dt 0.02 gives 0.1, so
    // the hips ease towards the target. The clamp keeps a large product from overshooting it.
    const float t = std::clamp(leanSpeed * dt, 0.0f, 1.0f);
    platform::ConfigurableJoint& joint = *hips;
    if (left || CheckRotation == 1)
        joint.targetPosition = glm::mix(joint.targetPosition, leanBackwardTargetPosition, t);
    if (right || CheckRotation == 2)
        joint.targetPosition = glm::mix(joint.targetPosition, leanForwardTargetPosition, t);
}

void Motorcycle_Controller::carryOutCrash() {
    // The view moves to the rider's hand, since rider and bike part from here on. leftHand is one
    // of the joints destroyed below, so it is read first.
    setFollowTarget(leftHand->gameObject());
    // Disabled at once, so that the joints let go before the next step; they go with the frame.
    auto letGo = [](platform::Component& joint) {
        joint.setEnabled(false);
        engine().destroy(joint);
    };
    for (Ref<platform::HingeJoint>* joint : {&leftHand, &rightHand, &leftFoot, &rightFoot})
        letGo(joint->require());
    letGo(hips.require());
    const int moto = platform::Physics::nameToLayer("Motorcycle");
    const int ragdoll = platform::Physics::nameToLayer("Ragdoll");
    platform::Physics::ignoreLayerCollision(moto, ragdoll, false);
    // The 3D bike may now tumble out of its riding plane; a 2D bike keeps its constraints.
    if (!is2D) {
        for (Ref<platform::RigidBody>* part :
             {&body, &frontFork, &frontWheel, &rearFork, &rearWheel})
            (*part)->constraints = platform::RigidbodyConstraints::None;
    }
    // Stops the driving steps, while crashed blocks a second run over the destroyed joints and
    // opens the restart keys in reloads.
    isControllable = false;
    crashed = true;
}

void Motorcycle_Controller::reloads() {
    const platform::Input& input = engine().input();
    const auto& touches = input.touches();
    const bool tapBegan = !touches.empty() && touches[0].phase == platform::TouchPhase::Began;
    if (input.getKeyDown("r") || (touches.size() >= 2 && tapBegan)) {
        if (crashed) {
            score = 0;
            engine().scenes().loadScene(engine().scenes().activeBuildIndex());
        }
    }
    // Without a checkpoint reached, the full reload above is the only way back.
    if (!Checkpoint::lastPoint) return;
    if (input.getKeyDown("c") || (!touches.empty() && tapBegan)) {
        if (crashed) {
            Checkpoint::instance->Reset();
            engine().destroy(gameObject());
        }
    }
}

void Motorcycle_Controller::fixedUpdate() {
    const float dt = engine().time().fixedDeltaTime();
    // A crash sensed in the last step lets the rider go before this one, however the frames
    // fall.
    if (crash && !crashed) carryOutCrash();
    if (!isControllable) {
        if (auto* d = dirt.get()) d->stop();
        return;
    }
    // The devices as they stand at this step (each input event reaches the step that ends at or
    // after it), not as they stood at the frame's start: the ride is the same at any frame rate.
    gatherInput();
    tapStepInput();
    leftORright = left || right;  // as gathered; a replayed step gives the flags alone
    if (leftORright) leanHips(dt);
    throttleStep(dt);
    brakeStep(dt);
    leanStep(dt);
    // Last on purpose: throttleStep and leanStep work with the contact found at the end of the
    // previous step.
    probeGround();
}

void Motorcycle_Controller::throttleStep(float dt) {
    platform::ParticleSystem* spray = dirt.get();
    if (!(accelerate || CheckSpeed == 1)) {
        if (spray) spray->stop();
        return;
    }
    platform::log::debug("Riding", "speed");
    // The wheel may still be frozen by awake, and a frozen wheel would not turn under the torque.
    rearWheel->setFreezeRotation(false);
    // Negative z turns the wheel forwards, towards +x. Scaling the impulse by dt keeps the push
    // per second equal at any step length: speed 100 at 0.02 s gives 2 a step, 100 a second.
    rearWheel->addTorque({0.0f, 0.0f, -speed * dt}, ForceMode::Impulse);
    if (!spray) return;
    if (onGround) {
        if (!spray->isPlaying()) spray->play();
        spray->transform().setPosition(rearWheel->transform().position());
    } else {
        spray->stop();
    }
}

void Motorcycle_Controller::brakeStep(float dt) {
    if (brake || CheckSpeed == 2) {
        platform::log::debug("Riding", "brake");
        rearWheel->setFreezeRotation(false);
        rearWheel->addTorque({0.0f, 0.0f, kBrakeTorque * dt}, ForceMode::Impulse);
    } else {
        // Releases the parking brake even with no input. The freeze set at the finish holds,
        // because fixedUpdate returns before this once isControllable is false.
        rearWheel->setFreezeRotation(false);
    }
}

void Motorcycle_Controller::leanStep(float dt) {
    const float ax = stepTilt_;
    // On mobile the lean torque follows the amount of tilt, so 0.3 gives 30% of it; elsewhere it
    // is applied in full.
    const float k = forMobile ? std::abs(ax) : 1.0f;
    platform::RigidBody& frame = *body;
    if (left || CheckRotation == 1) {
        if (inAir) {
            frame.addTorque({0.0f, 0.0f, k * inAirRotationSpeed * 100.0f * dt}, ForceMode::Force);
        } else {
            frame.addTorque({0.0f, 0.0f, k * groundedWeightFactor * 100.0f * dt}, ForceMode::Force);
            const glm::vec3 v = frame.velocity();
            // The lift grows with the square of speed: tilt 0.5, wheelieStrength 10 and 10 units a
            // second give 0.5 * 10 * 100 / 100 = 5. With no tilt there is none.
            const glm::vec3 lift =
                frame.transform().up() * std::abs(ax) * wheelieStrength * glm::dot(v, v) / 100.0f;
            const glm::vec3 front = frontWheel->transform().position();
            frame.addForceAtPosition(
                lift, {front.x, front.y - 0.5f, frame.transform().position().z}, ForceMode::Force);
        }
    } else if (right || CheckRotation == 2) {
        const float rate = inAir ? inAirRotationSpeed : groundedWeightFactor;
        frame.addTorque({0.0f, 0.0f, -k * rate * 100.0f * dt}, ForceMode::Force);
    }
}

void Motorcycle_Controller::probeGround() {
    const glm::vec3 from = rearWheel->transform().position();
    // The ray follows the bike's own down and starts at the rear wheel, so a bike on its back, or
    // on its front wheel alone, can count as airborne.
    const glm::vec3 down = -body->transform().up();
    if (platform::Physics::raycast(from, down, kProbeLength,
                                   platform::Physics::kDefaultRaycastLayers, &hit)) {
        platform::Collider* c = hit.collider.get();
        // Any hit ends inAir, but onGround also needs the tag. On an untagged surface both are
        // false: leaning uses the grounded rate and no dirt sprays.
        onGround = c && c->gameObject().tag == "Ground";
        inAir = false;
    } else {
        onGround = false;
        inAir = true;
    }
}

// Passes the bike's references through the map. A new reference to one of its parts must be added
// here as well; the four touch areas are not, as start looks them up by name.
void Motorcycle_Controller::remapRefs(const platform::RefRemap& map) {
    remap(mobileButtons, map);
    for (auto* r : {&body, &frontFork, &rearFork, &frontWheel, &rearWheel}) remap(*r, map);
    for (auto* r : {&leftHand, &rightHand, &leftFoot, &rightFoot}) remap(*r, map);
    remap(hips, map);
    remap(dirt, map);
    remap(audioSource, map);
}

}  // namespace game
