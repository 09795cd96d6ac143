/*
 * Synthesises tones, noise bursts and engine loops as mono clips at one fixed sample rate. Each
 * generator fills a buffer and hands it to makeClip, which moves it into shared, read-only
 * storage. Noise comes from a seeded integer sequence, so the same arguments give the same
 * samples.
 */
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
    // At most 220 samples, about 5 ms, and never over a quarter of the clip, so the two fades
    // cannot meet. They prevent clicks at the ends; below four samples the fade is 0 and the tests
    // below avoid dividing by it.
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
        // The upper 24 bits fit a float exactly and map to the range from -1 up to, but not
        // including, 1.
        const float white =
            static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
        // Decay is a rate per second: at 10, the level falls to 1/e after 0.1 s.
        s[static_cast<std::size_t>(i)] = white * std::exp(-decay * static_cast<float>(i) / kRate);
    }
    return makeClip(std::move(name), std::move(s));
}

namespace {

/// A one-pole low-pass run round the loop twice, so its end flows into its start.
std::vector<float> loopedLowPass(const std::vector<float>& in, float cutoff) {
    // The share of the gap to the input closed at each sample; a higher cutoff brings it nearer to
    // 1 and lets more treble through.
    const float a = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * cutoff / kRate);
    std::vector<float> out(in.size());
    float y = 0.0f;
    // The first pass only warms up y. The second overwrites the output starting from the state at
    // the loop's end, so no jump is left at the join.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < in.size(); ++i) out[i] = y += a * (in[i] - y);
    return out;
}

std::vector<float> whiteNoise(std::size_t n, unsigned seed) {
    std::vector<float> s(n);
    unsigned state = seed ? seed : 1;
    for (float& v : s) {
        state = state * 1664525u + 1013904223u;
        v = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    }
    return s;
}

}  // namespace

// The firing rate is rounded to fit the loop: 25.3 Hz over 0.5 s is 12.65 cycles, which becomes
// 13, so the voice runs at 26 Hz. Harmonics are whole multiples of that and close their cycles
// too.
ClipRef engineLoop(std::string name, const EngineVoice& voice) {
    // Whole cycles of every part in the loop: it repeats without a seam.
    const float f0 = std::max(1.0f, std::round(voice.firing * voice.seconds)) / voice.seconds;
    const auto n = static_cast<std::size_t>(std::max(1.0f, std::round(voice.seconds * kRate)));
    const std::vector<float> rasp = loopedLowPass(whiteNoise(n, voice.seed), voice.raspCutoff);
    const float twoPi = 2.0f * std::numbers::pi_v<float>;
    std::vector<float> s(n);
    float peak = 1e-6f;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        float tone = 0.0f;
        for (int h = 1; h <= 10; ++h) {
            // Brighter voices fall off slower: the harmonics small speakers can play.
            const float weight =
                std::pow(static_cast<float>(h), -voice.darkness) * (h == 1 ? 0.2f : 1.0f);
            // The phase offset grows with the square of h, which keeps the harmonics from all
            // peaking at the same moment.
            tone += weight * std::sin(twoPi * f0 * static_cast<float>(h) * t + 0.7f * h * h);
        }
        // Each firing is a pulse of pressure: the rasp comes in bursts at the firing rate.
        const float phase = std::fmod(f0 * t, 1.0f);
        // Falls from 1 at each firing to about 0.0025 just before the next.
        const float pulse = std::exp(-phase * 6.0f);
        const float v = tone + voice.rasp * rasp[i] * 6.0f * pulse;
        // Soft clipping holds the sample within -1 and 1; more drive flattens the peaks and adds
        // harmonics.
        s[i] = std::tanh(v * voice.drive);
        peak = std::max(peak, std::abs(s[i]));
    }
    // Scaling comes after the clipping, so drive changes the timbre while the loudest sample stays
    // at the voice's volume.
    for (float& v : s) v *= voice.volume / peak;
    return makeClip(std::move(name), std::move(s));
}

}  // namespace platform::synth
