/*
 * Physics steps track the fastest fall while airborne and turn it into dust and a thud at
 * touchdown; frame updates then time the puff and stop it.
 */
#include "scenes/landing_effects.hpp"

#include <algorithm>

#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/render/particle_system.hpp"
#include "riding/motorcycle_controller.hpp"

namespace game {

void LandingEffects::fixedUpdate() {
    auto* b = bike.get();
    if (!b) return;
    const bool onGround = b->onGround;
    // Sampled only in the air, because contact may already have slowed the wheel by the landing
    // step.
    if (auto* wheel = b->rearWheel.get(); wheel && !onGround)
        falling_ = std::max(falling_, -wheel->velocity().y);
    if (onGround && !wasOnGround_) {
        // With the defaults, a fall of 6 gives (6 - 2) / 8 = 0.5: emission rate 140, thud at 0.65.
        const float strength = std::clamp((falling_ - softest) / (hardest - softest), 0.0f, 1.0f);
        if (strength > 0.0f) {
            if (auto* d = dust.get()) {
                d->emissionRate = 200.0f * strength + 40.0f;
                d->play();
                puffLeft_ = 0.12f;
            }
            if (auto* v = voice.get(); v && thud) v->playOneShot(thud, 0.3f + 0.7f * strength);
        }
        // Cleared after soft landings too, so the next jump starts from zero.
        falling_ = 0.0f;
    }
    wasOnGround_ = onGround;
}

void LandingEffects::update() {
    if (puffLeft_ <= 0.0f) return;
    puffLeft_ -= platform::engine().time().deltaTime();
    if (puffLeft_ <= 0.0f)
        if (auto* d = dust.get()) d->stop();
}

}  // namespace game
