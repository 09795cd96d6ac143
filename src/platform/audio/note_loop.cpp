#include "platform/audio/note_loop.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::synth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

/// A raised cosine from 0 (at x = 0) to 1 (at x = 1): no corner at either end.
double smoothRise(double x) {
    return 0.5 - 0.5 * std::cos(std::numbers::pi * std::clamp(x, 0.0, 1.0));
}

double envelope(const LoopNote& note, double t) {
    const double attack = std::max(1e-4, static_cast<double>(note.attack));
    double level = smoothRise(t / attack);
    if (note.decay > 0.0f) level *= std::exp(-t / note.decay);
    if (t > note.hold) level *= 1.0 - smoothRise((t - note.hold) / std::max(1e-4f, note.release));
    return level;
}

/// A sine turned sample by sample (a rotation, no sin call per sample): cheap enough that the
/// whole piece is made at load.
struct Oscillator {
    double c = 1.0, s = 0.0, stepC, stepS;
    explicit Oscillator(double frequency, int rate)
        : stepC(std::cos(kTwoPi * frequency / rate)), stepS(std::sin(kTwoPi * frequency / rate)) {}
    double next() {
        const double out = s;
        const double nc = c * stepC - s * stepS;
        s = s * stepC + c * stepS;
        c = nc;
        return out;
    }
};

void addNote(std::vector<double>& mix, const LoopNote& note, int rate) {
    const std::size_t n = mix.size();
    const auto first = static_cast<std::size_t>(std::max(0.0f, note.start) * rate);
    const auto length = static_cast<std::size_t>((note.hold + note.release) * rate);
    Oscillator root(note.frequency, rate), octave(2.0 * note.frequency, rate),
        beat(note.frequency * (1.0 + note.detune), rate);
    const double voices = note.detune > 0.0f ? 0.5 : 1.0;
    for (std::size_t k = 0; k < length; ++k) {
        double v = root.next() + note.overtone * octave.next();
        v = note.detune > 0.0f ? (v + beat.next()) * voices : v;
        mix[(first + k) % n] += note.gain * envelope(note, static_cast<double>(k) / rate) * v;
    }
}

}  // namespace

ClipRef noteLoop(std::string name, float seconds, const std::vector<LoopNote>& notes, float volume,
                 int sampleRate) {
    const auto n = static_cast<std::size_t>(std::max(1.0f, std::round(seconds * sampleRate)));
    std::vector<double> mix(n, 0.0);
    for (const LoopNote& note : notes) addNote(mix, note, sampleRate);
    double peak = 1e-9;
    for (double v : mix) peak = std::max(peak, std::abs(v));
    std::vector<float> samples(n);
    for (std::size_t i = 0; i < n; ++i) samples[i] = static_cast<float>(mix[i] * volume / peak);
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->samples = std::make_shared<const std::vector<float>>(std::move(samples));
    return clip;
}

}  // namespace platform::synth
