// A clip made from its recipe: nothing is made until something asks, the recipe runs once
// however many threads ask at once, and how loud the rest of a clip can get is never
// underestimated (the mix's ceiling counts on it).

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/clip_maker.hpp"

namespace {

using platform::AudioClip;

TEST(AudioClip, TheRecipeRunsOnceWhenFirstAskedWhoeverAsks) {
    std::atomic<int> runs{0};
    const platform::ClipRef clip = AudioClip::recipe("ramp", 1000, 5000, [&runs] {
        ++runs;
        std::vector<float> s(5000);
        for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(i) / 10000.0f;
        return s;
    });
    EXPECT_FALSE(clip->ready());
    EXPECT_FLOAT_EQ(clip->length(), 5.0f) << "known before it is made";
    EXPECT_EQ(runs, 0);

    platform::ClipMaker maker;
    std::vector<std::thread> askers;
    for (int i = 0; i < 4; ++i)
        askers.emplace_back([&] { EXPECT_EQ(clip->samples().size(), 5000u); });
    maker.request(clip);
    maker.request(clip);
    for (std::thread& t : askers) t.join();
    maker.finish();
    EXPECT_TRUE(clip->ready());
    EXPECT_EQ(runs, 1);
    EXPECT_FLOAT_EQ(clip->samples()[4999], 0.4999f);
}

TEST(AudioClip, TheLoudestStillToComeIsNeverLessThanWhatComes) {
    // A hit: loud at its start, a long quiet tail with one late bump.
    std::vector<float> s(20000, 0.01f);
    s[3] = -0.9f;
    s[15000] = 0.3f;
    const platform::ClipRef clip = AudioClip::made("hit", 44100, s);
    struct Case {
        std::size_t from;
        float atLeast, atMost;
    };
    for (const Case c :
         {Case{0, 0.9f, 0.9f}, Case{3, 0.9f, 0.9f}, Case{4000, 0.3f, 0.3f}, Case{15000, 0.3f, 0.3f},
          Case{15001, 0.01f, 0.3f}, Case{19999, 0.01f, 0.01f}, Case{90000, 0.0f, 0.0f}}) {
        SCOPED_TRACE(c.from);
        float truth = 0.0f;
        for (std::size_t i = c.from; i < s.size(); ++i) truth = std::max(truth, std::abs(s[i]));
        EXPECT_GE(clip->peakFrom(c.from), truth);
        EXPECT_GE(clip->peakFrom(c.from), c.atLeast);
        EXPECT_LE(clip->peakFrom(c.from), c.atMost);
    }
    EXPECT_FLOAT_EQ(clip->peak(), 0.9f);
}

TEST(ClipMaker, GoingAwayWithClipsStillAskedForIsClean) {
    platform::ClipMaker maker;
    std::vector<platform::ClipRef> clips;
    for (int i = 0; i < 20; ++i)
        clips.push_back(AudioClip::recipe("slow", 44100, 44100, [] {
            std::vector<float> s(44100);
            for (std::size_t k = 0; k < s.size(); ++k) s[k] = std::sin(static_cast<float>(k));
            return s;
        }));
    for (const auto& c : clips) maker.request(c);
    // The maker is destroyed here with most of them not made: it must neither hang nor touch
    // a clip after it let go of it.
}

}  // namespace
