#include "scenes/engine_voice.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/physics/rigid_body.hpp"
#include "riding/motorcycle_controller.hpp"

namespace game {

float EngineVoices::follow(float now, float wanted, float seconds) const {
    const float tau = std::max(1e-3f, wanted > now ? riseSeconds : fallSeconds);
    // Exactly what many short steps or one long one give: the same at any frame rate.
    return wanted + (now - wanted) * std::exp(-std::max(0.0f, seconds) / tau);
}

float EngineVoices::wantedRevs() const {
    const Motorcycle_Controller* c = bike.get();
    if (!c) return low.get() ? low->pitch : idleRevs;
    const bool throttle =
        Motorcycle_Controller::accelerate || Motorcycle_Controller::CheckSpeed == 1;
    const platform::RigidBody* wheel = c->rearWheel.get();
    if (!c->isControllable || !throttle || !wheel) return idleRevs;
    // The controller's rise for the keys, 1 + |w|^2 / speed x 2 x frame, at a frame of 1/60 s.
    const glm::vec3 w = wheel->angularVelocity();
    const float rise = glm::dot(w, w) / std::max(1.0f, c->speed) / 30.0f;
    return std::clamp(1.0f + rise, idleRevs, topRevs);
}

void EngineVoices::lateUpdate() {
    auto* a = low.get();
    auto* b = high.get();
    if (!a || !b) return;
    const float wanted = wantedRevs();
    revs_ = revs_ < 0.0f ? wanted : follow(revs_, wanted, platform::engine().time().deltaTime());
    a->pitch = b->pitch = revs_;
    const float r = std::clamp((revs_ - idlePitch) / (fullPitch - idlePitch), 0.0f, 1.0f);
    const float loud = volume * (idleLoudness + (1.0f - idleLoudness) * r);
    a->volume = loud * (1.0f - 0.6f * r);
    b->volume = loud * r;
}

}  // namespace game
