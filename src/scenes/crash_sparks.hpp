#pragma once
// Sparks on a crash: each of the rider's crash sensors carries a spray of bright sparks, and the
// sensor that meets the ground in the step the rider crashes throws a short burst from where it
// hit. It only watches the crash flag and the sensor's own trigger contacts, so the crash itself
// plays out exactly as before.

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"

namespace platform {
class Collider;
class GameObject;
class ParticleSystem;
}  // namespace platform

namespace game {

class CrashSparks : public platform::Behaviour<CrashSparks> {
  public:
    platform::Ref<platform::ParticleSystem> sparks;
    float burstSeconds = 0.15f;  // how long the spray throws new sparks

    void fixedUpdate() override;
    void onTriggerEnter(platform::Collider& other) override;
    void update() override;

  private:
    bool crashedBeforeStep_ = false;  // the crash flag as this physics step began
    bool hitGround_ = false;          // this sensor met the ground before the rider had crashed
    float burstLeft_ = 0.0f;
};

/// Puts the sparks on a crash sensor: a spray object under it and the watcher on it.
void addCrashSparks(platform::Scene& scene, platform::GameObject& sensor);

}  // namespace game
