/*
 * Advances a clock by each frame's delta and sets the object's local pose by blending neighbouring
 * keyframes, holding the last one once a non-looping clip ends.
 */
#include "platform/render/animation.hpp"

#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

namespace platform {

void Animation::update() {
    if (keyframes.empty()) return;
    playTime_ += engine().time().deltaTime();
    const float length = keyframes.back().time;
    float t = playTime_;
    // A zero length is kept out because fmod would return NaN; with length 2, a clock of 5 plays
    // at 1.
    if (loop && length > 0.0f) t = std::fmod(t, length);
    if (t >= length) {
        transform().setLocalPosition(keyframes.back().position);
        transform().setLocalRotation(keyframes.back().rotation);
        return;
    }
    for (std::size_t i = 1; i < keyframes.size(); ++i) {
        const Keyframe& a = keyframes[i - 1];
        const Keyframe& b = keyframes[i];
        // Needs ascending times: with keys at 0, 1 and 3, t = 2 skips the first pair and gives u =
        // 0.5.
        if (t > b.time) continue;
        const float span = b.time - a.time;
        const float u = span > 0.0f ? (t - a.time) / span : 1.0f;
        transform().setLocalPosition(glm::mix(a.position, b.position, u));
        transform().setLocalRotation(glm::slerp(a.rotation, b.rotation, u));
        return;
    }
}

}  // namespace platform
