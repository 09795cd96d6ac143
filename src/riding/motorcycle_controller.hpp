#pragma once
// Motorcycle_Controller: drives one bike and its rider through the physics engine.
//
// Each physics step it gathers the player's input (touch areas, tilt, keyboard axes, the riding
// buttons) into static flags as the devices stand at that step, leans the rider's hips, and turns
// the flags into torques: throttle and brake on the rear wheel, lean on the frame, and a wheelie
// lift when leaning back on the ground. Every torque acts about the world z axis. Nothing of the
// ride is done per frame, so it is the same at any frame rate: each frame the engine note
// follows the rear wheel, and when the crash flag goes up the rider is let go as a ragdoll (at
// the next step, or the frame's end if no step comes first).

#include <glm/glm.hpp>

#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/ui/widgets.hpp"

namespace game {

class Motorcycle_Controller : public platform::Behaviour<Motorcycle_Controller> {
  public:
    template <class T>
    using Ref = platform::Ref<T>;

    bool forMobile = true;
    bool is2D = false;
    bool usingAccelerometer = true;
    Ref<platform::GameObject> mobileButtons;
    Ref<platform::TouchElement> throttleTexture, brakeTexture, leftTexture, rightTexture;
    bool isControllable = true;
    Ref<platform::RigidBody> body;
    Ref<platform::RigidBody> frontFork, rearFork;
    Ref<platform::RigidBody> frontWheel, rearWheel;
    float speed = 60.0f;
    float groundedWeightFactor = 20.0f;
    float inAirRotationSpeed = 10.0f;
    float wheelieStrength = 15.0f;
    Ref<platform::HingeJoint> leftHand, rightHand, leftFoot, rightFoot;
    Ref<platform::ConfigurableJoint> hips;
    glm::vec3 leanBackwardTargetPosition{0.0f};
    glm::vec3 leanForwardTargetPosition{0.0f};
    float leanSpeed = 3.0f;
    Ref<platform::ParticleSystem> dirt;
    platform::RaycastHit hit;
    bool onGround = false;
    bool inAir = false;
    Ref<platform::AudioSource> audioSource;
    float pitch = 0.0f;
    bool flip = false;

    // Shared by every bike and kept across scene loads.
    static bool crash;
    static bool crashed;
    static int score;
    static bool accelerate, brake, left, right;
    static bool leftORright;
    static int CheckSpeed;     // 0 none, 1 throttle, 2 brake (the riding buttons)
    static int CheckRotation;  // 0 none, 1 lean back, 2 lean forward
    static Ref<Motorcycle_Controller> instance;

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void remapRefs(const platform::RefRemap& map) override;

    // The riding buttons.
    void TheBikeSpeed() { CheckSpeed = 1; }
    void TheBikeBrake() { CheckSpeed = 2; }
    void ReleaseSpeed() { CheckSpeed = 0; }
    void TheBikeLeft() { CheckRotation = 1; }
    void TheBikeRight() { CheckRotation = 2; }
    void ReleaseRotation() { CheckRotation = 0; }

    /// Clears every static flag (a new launch; tests).
    static void resetStatics();

  private:
    void gatherInput();
    /// The frame's and the step's input go through the ride's tap (a replay records or replays
    /// them there).
    void tapFrameInput();
    void tapStepInput();
    void leanHips(float dt);
    void carryOutCrash();
    void reloads();
    void throttleStep(float dt);
    void brakeStep(float dt);
    void leanStep(float dt);
    void probeGround();
    void setFollowTarget(Ref<platform::GameObject> target);

    float stepTilt_ = 0.0f;  // the tilt this physics step rides with
};

}  // namespace game
