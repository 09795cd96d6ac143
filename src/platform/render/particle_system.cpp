/*
 * Simulates a spray frame by frame: each update ages, drops and moves the live particles, removes
 * the expired ones, then emits new ones only while playing, so a stopped system still runs its
 * last particles out.
 */
#include "platform/render/particle_system.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

namespace platform {

void ParticleSystem::play() {
    playing_ = true;
}
void ParticleSystem::stop() {
    playing_ = false;
}

void ParticleSystem::awake() {
    if (playOnAwake) play();
}

void ParticleSystem::update() {
    const float dt = engine().time().deltaTime();
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    emitDebt_ += emissionRate * dt;
    auto random = [this] {  // xorshift: the same spray every run
        rng_ ^= rng_ << 13;
        rng_ ^= rng_ >> 17;
        rng_ ^= rng_ << 5;
        return static_cast<float>(rng_ % 20001) / 10000.0f - 1.0f;
    };
    const glm::vec3 origin = transform().position();
    const glm::vec3 dir =
        glm::length(direction) > 0 ? glm::normalize(direction) : glm::vec3(0, 1, 0);
    while (emitDebt_ >= 1.0f && static_cast<int>(particles_.size()) < maxParticles) {
        emitDebt_ -= 1.0f;
        glm::vec3 jitter{random(), random(), random()};
        // With random() running from -1 to 1, the speed falls between 0.4 and 1.0 of startSpeed.
        glm::vec3 v = glm::normalize(dir + jitter * spread) * startSpeed * (0.7f + 0.3f * random());
        particles_.push_back({origin, v, 0.0f, lifetime * (0.75f + 0.25f * random())});
    }
    // Debt carries fractions between frames (1.5 emits one and keeps 0.5); the cap stops a full
    // pool from saving up a burst.
    emitDebt_ = std::min(emitDebt_, 1.0f);
}

}  // namespace platform
