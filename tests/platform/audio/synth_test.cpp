// The synthesised engine note: it loops without a click, carries most of its sound in the
// harmonics small speakers play (well above the firing rate), and never goes past its volume.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/audio/synth.hpp"

namespace {

/// The power of one frequency in the samples (Goertzel).
double powerAt(const std::vector<float>& s, double frequency, int rate) {
    const double w = 2.0 * std::numbers::pi * frequency / rate;
    const double c = 2.0 * std::cos(w);
    double a = 0.0, b = 0.0;
    for (float x : s) {
        const double n = x + c * a - b;
        b = a;
        a = n;
    }
    return a * a + b * b - c * a * b;
}

TEST(EngineLoop, LoopsWithoutAClickAndSoundsAboveItsFiringRate) {
    struct Case {
        const char* what;
        platform::synth::EngineVoice voice;
    };
    const Case cases[] = {
        {"the deep running note", {.firing = 70.0f, .darkness = 1.0f, .volume = 0.45f}},
        {"the bright revving note",
         {.firing = 70.0f, .darkness = 0.55f, .rasp = 0.4f, .drive = 2.2f, .volume = 0.4f}},
        {"a firing rate that does not fit the loop", {.firing = 71.3f, .seconds = 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::ClipRef clip = platform::synth::engineLoop("engine", c.voice);
        const std::vector<float>& s = clip->samples();
        ASSERT_GT(s.size(), 1000u);
        // The seam: the step from the last sample to the first is like any other step.
        float biggestStep = 0.0f;
        for (std::size_t i = 1; i < s.size(); ++i)
            biggestStep = std::max(biggestStep, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), biggestStep);
        float peak = 0.0f;
        for (float v : s) peak = std::max(peak, std::abs(v));
        EXPECT_LE(peak, c.voice.volume + 1e-4f);
        // The firing rate itself against its 3rd to 6th harmonics (210-420 Hz at 70 firings).
        const double f0 = std::round(c.voice.firing * c.voice.seconds) / c.voice.seconds;
        double upper = 0.0;
        for (int h = 3; h <= 6; ++h) upper += powerAt(s, f0 * h, clip->sampleRate);
        EXPECT_GT(upper, 2.0 * powerAt(s, f0, clip->sampleRate))
            << "most of the note where small speakers play";
    }
}

}  // namespace
