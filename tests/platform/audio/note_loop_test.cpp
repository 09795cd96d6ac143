// Music from notes: the loop's end runs into its start without a jump, tails that pass the end
// come round, the loudest sample is the volume asked for and the same notes give the same clip.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/note_loop.hpp"

namespace {

using platform::synth::LoopNote;

/// The largest step between neighbouring samples inside the clip, and the one across the seam.
struct Steps {
    float inside = 0.0f;
    float seam = 0.0f;
};
Steps stepsOf(const std::vector<float>& s) {
    Steps out;
    for (std::size_t i = 1; i < s.size(); ++i)
        out.inside = std::max(out.inside, std::abs(s[i] - s[i - 1]));
    out.seam = std::abs(s.front() - s.back());
    return out;
}

TEST(NoteLoop, EndJoinsStartAsSmoothlyAsAnyTwoSamplesInside) {
    struct Case {
        const char* what;
        std::vector<LoopNote> notes;
    };
    const Case cases[] = {
        {"a pad whose release runs past the end",
         {{.start = 1.0f, .hold = 0.8f, .frequency = 220, .attack = 0.3f, .release = 0.6f}}},
        {"a pluck on the last beat and one on the first",
         {{.start = 0.0f, .hold = 0.05f, .frequency = 660, .attack = 0.004f, .decay = 0.2f},
          {.start = 1.8f, .hold = 0.05f, .frequency = 880, .attack = 0.004f, .decay = 0.2f}}},
        {"a detuned note with its octave held over the whole loop",
         {{.start = 0.2f, .hold = 1.9f, .frequency = 330, .overtone = 0.4f, .detune = 0.004f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto clip = platform::synth::noteLoop("piece", 2.0f, c.notes, 0.5f);
        const std::vector<float>& s = clip->samples();
        ASSERT_EQ(s.size(), 44100u);
        const Steps steps = stepsOf(s);
        EXPECT_LE(steps.seam, steps.inside);
        float peak = 0.0f;
        for (float v : s) peak = std::max(peak, std::abs(v));
        EXPECT_NEAR(peak, 0.5f, 1e-5f);
    }
}

TEST(NoteLoop, ATailPastTheEndSoundsAtTheStart) {
    const std::vector<LoopNote> late{
        {.start = 1.9f, .hold = 0.3f, .frequency = 440, .attack = 0.01f, .release = 0.2f}};
    const auto clip = platform::synth::noteLoop("late", 2.0f, late, 0.5f, 1000);
    const std::vector<float>& s = clip->samples();
    float early = 0.0f;  // the first 0.2 s: only the late note's tail can sound there
    for (std::size_t i = 0; i < 200; ++i) early = std::max(early, std::abs(s[i]));
    EXPECT_GT(early, 0.3f);
    EXPECT_EQ(platform::synth::noteLoop("late", 2.0f, late, 0.5f, 1000)->samples(), s);
}

}  // namespace
