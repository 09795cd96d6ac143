/*
 * Drives a digit's size and opacity from its age: showing the object resets the age and beeps, and
 * each frame adds unscaled time.
 */
#include "scenes/countdown_digit.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/widgets.hpp"

namespace game {

void CountdownDigit::onEnable() {
    age_ = 0.0f;
    show();
    if (beep) platform::playOneShotOn(*this, beep, platform::AudioChannel::Effects);
}

void CountdownDigit::update() {
    age_ += platform::engine().time().unscaledDeltaTime();
    show();
}

void CountdownDigit::show() {
    auto* text = gameObject().getComponent<platform::Text>();
    if (!text) return;
    // Pops from 1.8 times its size with a small overshoot, then fades out.
    const float p = std::clamp(age_ / std::max(popSeconds, 1e-3f), 0.0f, 1.0f);
    const float back = 1.0f - p;
    // Halfway through the pop this gives 1 + 0.2 - 0.08 = 1.12.
    const float scale = 1.0f + 0.8f * back * back - 0.08f * std::sin(p * 3.14159f);
    text->fontSize = fontSize * scale;
    // The hold counts from the showing, not the pop's end: by default, half faded at 1.1 s, gone
    // at 1.4 s.
    const float fade = std::clamp((age_ - holdSeconds) / std::max(fadeSeconds, 1e-3f), 0.0f, 1.0f);
    text->color.a = 1.0f - fade;
}

}  // namespace game
