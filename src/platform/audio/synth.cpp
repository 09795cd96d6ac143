/*
 * Computes mono sample buffers from sines and seeded noise and wraps them as clips. Each public
 * clip function fixes the frame count at once and passes a lambda that captures its parameters by
 * value; running that lambda calls the matching maker. The makers shape the raw signal first and
 * call scaleToPeak last, so envelopes, mixing and distortion can't disturb the final peak. Nothing
 * here keeps state between calls, so a recipe gives the same samples each time it runs.
 */
#include "platform/audio/synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace platform::synth {

namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Truncates to whole frames but never returns 0: 0.5 s gives 22050 frames, 0 s gives 1.
std::size_t framesOf(float seconds) {
    return static_cast<std::size_t>(std::max(1, static_cast<int>(seconds * kRate)));
}

/// `samples` scaled so that the loudest is `volume` (under the ceiling whatever is asked).
void scaleToPeak(std::vector<float>& samples, float volume) {
    // The tiny start value keeps the division below defined for silent samples, which stay at
    // zero.
    float peak = 1e-9f;
    for (float v : samples) peak = std::max(peak, std::abs(v));
    const float target = std::min(std::abs(volume), kCeiling);
    for (float& v : samples) v *= target / peak;
}

/// A sine turned sample by sample (a rotation: no sin call per sample).
struct Oscillator {
    // (c, s) is a point on the unit circle and (stepC, stepS) the turn made per sample.
    double c, s, stepC, stepS;
    Oscillator(double radiansPerSample, double phase)
        : c(std::cos(phase)),
          s(std::sin(phase)),
          stepC(std::cos(radiansPerSample)),
          stepS(std::sin(radiansPerSample)) {}
    double next() {
        const double out = s;
        // Kept aside because the next line still needs the old c.
        const double nc = c * stepC - s * stepS;
        s = s * stepC + c * stepS;
        c = nc;
        return out;
    }
};

/// The same white noise for the same seed, in -1..1.
std::vector<float> whiteNoise(std::size_t n, unsigned seed) {
    std::vector<float> s(n);
    // Seed 0 gives the same noise as seed 1.
    unsigned state = seed ? seed : 1;
    for (float& v : s) {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly, so the result reaches -1 but stays just below 1.
        v = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    }
    return s;
}

/// A one-pole low-pass run round the loop twice, so its end flows into its start.
std::vector<float> loopedLowPass(const std::vector<float>& in, float cutoff) {
    // The share of the gap to the input closed per sample: about 0.23 at a cutoff of 1800.
    const float a = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * cutoff / kRate);
    std::vector<float> out(in.size());
    float y = 0.0f;
    // The first pass only settles y; the second starts from the loop's end state and overwrites
    // the output.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < in.size(); ++i) out[i] = y += a * (in[i] - y);
    return out;
}

std::vector<float> makeTone(float frequency, std::size_t frames, float volume) {
    const int n = static_cast<int>(frames);
    // At most 220 samples (5 ms) and a quarter of the tone; under 4 frames it is 0, and the checks
    // below then skip the divisions.
    const int fade = std::min(n / 4, kRate / 200);
    std::vector<float> s(frames);
    Oscillator osc(kTwoPi * frequency / kRate, 0.0);
    for (int i = 0; i < n; ++i) {
        float env = 1.0f;
        if (fade > 0 && i < fade) env = static_cast<float>(i) / fade;
        if (fade > 0 && i > n - fade) env = static_cast<float>(n - i) / fade;
        s[static_cast<std::size_t>(i)] = env * static_cast<float>(osc.next());
    }
    scaleToPeak(s, volume);
    return s;
}

std::vector<float> makeNoiseBurst(std::size_t frames, float decay, unsigned seed, float volume) {
    std::vector<float> s = whiteNoise(frames, seed);
    // The level falls by a factor of e^-decay per second: with decay 10 it is about 0.37 after 0.1
    // s.
    const float fall = std::exp(-decay / kRate);
    float level = 1.0f;
    for (float& v : s) {
        v *= level;
        level *= fall;
    }
    scaleToPeak(s, volume);
    return s;
}

// The firing rate is fitted to the loop: 75 over 0.5 s is 37.5 cycles, rounded to 38, so it runs
// at 76. At least one cycle is kept.
std::vector<float> makeEngineLoop(const EngineVoice& voice, std::size_t n) {
    // Whole cycles of every part in the loop: it repeats without a seam.
    const double f0 = std::max(1.0f, std::round(voice.firing * voice.seconds)) / voice.seconds;
    const std::vector<float> rasp = loopedLowPass(whiteNoise(n, voice.seed), voice.raspCutoff);
    constexpr int kHarmonics = 10;
    std::array<double, kHarmonics> weight{};
    std::vector<Oscillator> harmonic;
    for (int h = 1; h <= kHarmonics; ++h) {
        // Brighter voices fall off slower: the harmonics small speakers can play.
        weight[h - 1] = std::pow(static_cast<double>(h), -voice.darkness) * (h == 1 ? 0.2 : 1.0);
        // Unequal start phases keep the harmonics from lining up in one sharp peak.
        harmonic.emplace_back(kTwoPi * f0 * h / kRate, 0.7 * h * h);
    }
    // Each firing is a pulse of pressure: the rasp comes in bursts at the firing rate.
    const double firingStep = f0 / kRate, pulseFall = std::exp(-6.0 * firingStep);
    double phase = 0.0, pulse = 1.0;
    std::vector<float> s(n);
    for (std::size_t i = 0; i < n; ++i) {
        double tone = 0.0;
        for (int h = 0; h < kHarmonics; ++h) tone += weight[h] * harmonic[h].next();
        const double v = tone + voice.rasp * rasp[i] * 6.0 * pulse;
        // tanh holds the mix within -1..1, however large the drive.
        s[i] = static_cast<float>(std::tanh(v * voice.drive));
        phase += firingStep;
        pulse *= pulseFall;
        if (phase >= 1.0) {
            phase -= 1.0;
            // Firings can fall between samples, so the pulse restarts at the level for the
            // leftover phase, not at 1.
            pulse = std::exp(-6.0 * phase);
        }
    }
    scaleToPeak(s, voice.volume);
    return s;
}

}  // namespace

void keepUnderCeiling(std::vector<float>& samples) {
    float peak = 0.0f;
    for (float v : samples) peak = std::max(peak, std::abs(v));
    if (peak > kCeiling)
        for (float& v : samples) v *= kCeiling / peak;
}

ClipRef tone(std::string name, float frequency, float seconds, float volume) {
    const std::size_t n = framesOf(seconds);
    return AudioClip::recipe(std::move(name), kRate, n,
                             [=] { return makeTone(frequency, n, volume); });
}

ClipRef noiseBurst(std::string name, float seconds, float decay, unsigned seed, float volume) {
    const std::size_t n = framesOf(seconds);
    return AudioClip::recipe(std::move(name), kRate, n,
                             [=] { return makeNoiseBurst(n, decay, seed, volume); });
}

ClipRef engineLoop(std::string name, const EngineVoice& voice) {
    const auto n = static_cast<std::size_t>(std::max(1.0f, std::round(voice.seconds * kRate)));
    return AudioClip::recipe(std::move(name), kRate, n, [=] { return makeEngineLoop(voice, n); });
}

}  // namespace platform::synth
