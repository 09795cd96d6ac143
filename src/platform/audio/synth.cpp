#include "platform/audio/synth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace platform::synth {

namespace {
constexpr int kRate = 44100;
std::shared_ptr<AudioClip> makeClip(std::string name, std::vector<float> samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = kRate;
    clip->samples = std::make_shared<const std::vector<float>>(std::move(samples));
    return clip;
}
}  // namespace

ClipRef tone(std::string name, float frequency, float seconds, float volume) {
    const int n = std::max(1, static_cast<int>(seconds * kRate));
    const int fade = std::min(n / 4, kRate / 200);
    std::vector<float> s(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        float env = 1.0f;
        if (fade > 0 && i < fade) env = static_cast<float>(i) / fade;
        if (fade > 0 && i > n - fade) env = static_cast<float>(n - i) / fade;
        s[static_cast<std::size_t>(i)] =
            volume * env * std::sin(2.0f * std::numbers::pi_v<float> * frequency * i / kRate);
    }
    return makeClip(std::move(name), std::move(s));
}

ClipRef noiseBurst(std::string name, float seconds, float decay, unsigned seed) {
    const int n = std::max(1, static_cast<int>(seconds * kRate));
    std::vector<float> s(static_cast<std::size_t>(n));
    unsigned state = seed ? seed : 1;
    for (int i = 0; i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        const float white =
            static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
        s[static_cast<std::size_t>(i)] = white * std::exp(-decay * static_cast<float>(i) / kRate);
    }
    return makeClip(std::move(name), std::move(s));
}

}  // namespace platform::synth
