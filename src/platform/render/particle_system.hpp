#pragma once
// A CPU particle system (dirt spray, effects). The simulation runs everywhere, headless too, so
// the game can ask whether it plays; the desktop renderer draws the live particles as quads.

#include <glm/glm.hpp>

#include <vector>

#include "platform/render/render_world.hpp"

namespace platform {

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
};

class ParticleSystem : public Drawable<ParticleSystem> {
  public:
    float emissionRate = 60.0f;  // particles per second while playing
    float lifetime = 0.6f;
    float startSpeed = 3.0f;
    float spread = 0.6f;                     // 0 = straight along `direction`, 1 = a wide cone
    glm::vec3 direction{-1.0f, 0.6f, 0.0f};  // world direction the particles leave in
    float gravity = 9.81f;
    float size = 0.12f;
    glm::vec4 color{0.45f, 0.33f, 0.2f, 1.0f};
    int maxParticles = 400;
    bool playOnAwake = false;

    void play();
    void stop();  // emission stops; live particles fade out
    bool isPlaying() const { return playing_; }
    const std::vector<Particle>& particles() const { return particles_; }

    void awake() override;
    void update() override;

  private:
    bool playing_ = false;
    float emitDebt_ = 0.0f;
    std::uint32_t rng_ = 12345;
    std::vector<Particle> particles_;
};

}  // namespace platform
