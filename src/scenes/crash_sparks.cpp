#include "scenes/crash_sparks.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/particle_system.hpp"
#include "riding/motorcycle_controller.hpp"

namespace game {

void CrashSparks::fixedUpdate() {
    // Trigger contacts come after the step's physics, so this is the flag before they ran.
    crashedBeforeStep_ = Motorcycle_Controller::crash;
}

void CrashSparks::onTriggerEnter(platform::Collider& other) {
    if (other.gameObject().tag == "ground" && !crashedBeforeStep_) hitGround_ = true;
}

void CrashSparks::update() {
    if (hitGround_) {
        hitGround_ = false;
        // The touch that crashed the rider; one after a finish, or with the run over, is not.
        if (Motorcycle_Controller::crash && burstLeft_ <= 0.0f)
            if (auto* s = sparks.get()) {
                s->play();
                burstLeft_ = burstSeconds;
            }
    }
    if (burstLeft_ <= 0.0f) return;
    burstLeft_ -= platform::engine().time().deltaTime();
    if (burstLeft_ <= 0.0f)
        if (auto* s = sparks.get()) s->stop();
}

void addCrashSparks(platform::Scene& scene, platform::GameObject& sensor) {
    platform::GameObject& o = scene.createObject(sensor.name + "Sparks", &sensor);
    auto& sparks = o.addComponent<platform::ParticleSystem>();
    sparks.emissionRate = 400.0f;
    sparks.lifetime = 0.45f;
    sparks.startSpeed = 5.0f;
    sparks.spread = 1.0f;
    sparks.direction = {0.0f, 1.0f, 0.0f};
    sparks.gravity = 9.81f;
    sparks.size = 0.06f;
    sparks.color = {1.0f, 0.82f, 0.35f, 1.0f};
    sparks.maxParticles = 80;
    auto& watcher = sensor.addComponent<CrashSparks>();
    watcher.sparks = platform::Ref(&sparks);
}

}  // namespace game
