#include "scenes/engine_voice.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"

namespace game {

float EngineVoices::follow(float now, float wanted, float seconds) const {
    const float tau = std::max(1e-3f, wanted > now ? riseSeconds : fallSeconds);
    // Exactly what many short steps or one long one give: the same at any frame rate.
    return wanted + (now - wanted) * std::exp(-std::max(0.0f, seconds) / tau);
}

void EngineVoices::lateUpdate() {
    auto* a = low.get();
    auto* b = high.get();
    if (!a || !b) return;
    const float wanted = a->pitch;  // the controller's, set this frame
    revs_ = revs_ < 0.0f ? wanted : follow(revs_, wanted, platform::engine().time().deltaTime());
    a->pitch = b->pitch = revs_;
    const float r = std::clamp((revs_ - idlePitch) / (fullPitch - idlePitch), 0.0f, 1.0f);
    const float loud = volume * (idleLoudness + (1.0f - idleLoudness) * r);
    a->volume = loud * (1.0f - 0.6f * r);
    b->volume = loud * r;
}

}  // namespace game
