#include "platform/audio/note_loop.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/synth.hpp"

namespace platform::synth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

/// A sine turned sample by sample (a rotation, no sin call per sample): cheap enough that the
/// whole piece is made at load.
struct Oscillator {
    double c = 1.0, s = 0.0, stepC, stepS;
    explicit Oscillator(double radiansPerSample)
        : stepC(std::cos(radiansPerSample)), stepS(std::sin(radiansPerSample)) {}
    void turn() {
        // The new cosine waits in nc because the sine's update still needs the old one.
        const double nc = c * stepC - s * stepS;
        s = s * stepC + c * stepS;
        c = nc;
    }
    double next() {
        const double out = s;
        turn();
        return out;
    }
};

/// A raised cosine from 0 to 1 over `samples`: no corner at either end. Turned like an
/// oscillator, half a cycle over the ramp.
struct Ramp {
    Oscillator phase;
    std::size_t left;
    // At least one sample, which avoids dividing by zero; even an attack of 0 therefore starts
    // with one silent sample.
    explicit Ramp(std::size_t samples)
        : phase(std::numbers::pi / static_cast<double>(std::max<std::size_t>(1, samples))),
          left(std::max<std::size_t>(1, samples)) {}
    double next() {
        if (left == 0) return 1.0;
        const double out = 0.5 - 0.5 * phase.c;
        phase.turn();
        --left;
        return out;
    }
};

void addNote(std::vector<double>& mix, const LoopNote& note, int rate) {
    const std::size_t n = mix.size();
    auto samples = [rate](float seconds) {
        return static_cast<std::size_t>(std::max(0.0f, seconds) * static_cast<float>(rate));
    };
    const std::size_t first = samples(note.start), hold = samples(note.hold);
    const std::size_t length = hold + samples(note.release);
    const double w = kTwoPi * note.frequency / rate;
    Oscillator root(w), octave(2.0 * w), beat(w * (1.0 + note.detune));
    Ramp rise(samples(note.attack)), fall(samples(note.release));
    // A per-sample factor: with decay 0.5 at rate 22050, 11025 multiplications bring the level to
    // 1/e.
    const double decayStep = note.decay > 0.0f ? std::exp(-1.0 / (note.decay * rate)) : 1.0;
    double decay = 1.0;
    for (std::size_t k = 0; k < length; ++k) {
        double v = root.next() + note.overtone * octave.next();
        // Averaging the two voices keeps the pair from being louder than one. At 440 Hz a detune
        // of 0.01 beats 4.4 times a second.
        if (note.detune > 0.0f) v = 0.5 * (v + beat.next());
        // The fall advances only once the hold is over, so the release starts from full level
        // times whatever rise and decay have reached.
        const double level = rise.next() * decay * (k < hold ? 1.0 : 1.0 - fall.next());
        decay *= decayStep;
        // In a 100-sample loop, a note starting at 90 puts its sample 15 at index 5. A note longer
        // than the loop overlaps itself.
        mix[(first + k) % n] += note.gain * level * v;
    }
}

/// The notes mixed into `frames` samples at `rate`, the loudest at `volume`, saturated by
/// `drive` (0: not at all).
std::vector<float> mixNotes(std::size_t frames, const std::vector<LoopNote>& notes, float volume,
                            int rate, float drive = 0.0f) {
    std::vector<double> mix(frames, 0.0);
    for (const LoopNote& note : notes) addNote(mix, note, rate);
    double peak = 1e-9;
    for (double v : mix) peak = std::max(peak, std::abs(v));
    if (drive > 0.0f) {
        for (double& v : mix) v = std::tanh(drive * v / peak);
        peak = std::tanh(static_cast<double>(drive));
    }
    const double target = std::min(volume, kCeiling);
    std::vector<float> samples(frames);
    for (std::size_t i = 0; i < frames; ++i)
        samples[i] = static_cast<float>(mix[i] * target / peak);
    return samples;
}

}  // namespace

ClipRef noteLoop(std::string name, float seconds, const std::vector<LoopNote>& notes, float volume,
                 int sampleRate) {
    const auto n = static_cast<std::size_t>(std::max(1.0f, std::round(seconds * sampleRate)));
    return AudioClip::recipe(std::move(name), sampleRate, n,
                             [=] { return mixNotes(n, notes, volume, sampleRate); });
}

ClipRef notePhrase(std::string name, const std::vector<LoopNote>& notes, float volume, float drive,
                   int sampleRate) {
    float end = 0.0f;
    for (const LoopNote& note : notes)
        end = std::max(end, std::max(0.0f, note.start) + std::max(0.0f, note.hold) +
                                std::max(0.0f, note.release));
    // A little past the last release, so that no note's tail is cut and none comes round.
    const auto n = static_cast<std::size_t>(std::ceil((end + 0.01f) * sampleRate)) + 1;
    return AudioClip::recipe(std::move(name), sampleRate, n,
                             [=] { return mixNotes(n, notes, volume, sampleRate, drive); });
}

}  // namespace platform::synth
