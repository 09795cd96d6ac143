/*
 * Crossfades two engine sources by where the low one's pitch lies between idlePitch and fullPitch,
 * copying that pitch to the high one.
 */
#include "scenes/engine_voice.hpp"

#include <algorithm>

namespace game {

void EngineVoices::lateUpdate() {
    auto* a = low.get();
    auto* b = high.get();
    if (!a || !b) return;
    b->pitch = a->pitch;
    // With the default fields, pitch 1.3 gives revs 0.5, so low plays at 0.42 and high at 0.3.
    const float revs = std::clamp((a->pitch - idlePitch) / (fullPitch - idlePitch), 0.0f, 1.0f);
    a->volume = volume * (1.0f - 0.6f * revs);
    b->volume = volume * revs;
}

}  // namespace game
