/*
 * Builds clips whose samples come from a stored recipe, run at most once to completion, and
 * answers how loud the rest of a clip can get. Both factories end in the same constructor, and
 * both peak queries go through shared(), which fills the samples and the peak table together.
 * Callers on several threads may meet there: one makes the samples while the others wait.
 */
#include "platform/audio/audio_clip.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace platform {

namespace {
std::atomic<std::uint64_t> clipsMade{0};
}  // namespace

std::uint64_t AudioClip::madeSoFar() {
    return clipsMade.load(std::memory_order_relaxed);
}

ClipRef AudioClip::made(std::string name, int sampleRate, std::vector<float> samples) {
    const std::size_t frames = samples.size();
    // A std::function must be copyable, so the lambda shares the vector and moves it out on its
    // single run.
    auto ready = std::make_shared<std::vector<float>>(std::move(samples));
    auto clip = std::make_shared<const AudioClip>(std::move(name), sampleRate, frames,
                                                  [ready] { return std::move(*ready); });
    clip->shared();  // ready at once: nothing left to make
    return clip;
}

ClipRef AudioClip::recipe(std::string name, int sampleRate, std::size_t frames, Recipe make) {
    return std::make_shared<const AudioClip>(std::move(name), sampleRate, frames, std::move(make));
}

AudioClip::AudioClip(std::string clipName, int rate, std::size_t frames, Recipe make)
    : name(std::move(clipName)), sampleRate(rate), frames_(frames), make_(std::move(make)) {
    assert(make_ && "a clip needs its samples or a recipe for them");
}

const Samples& AudioClip::shared() const {
    // A recipe that throws leaves the flag unset, so the next caller runs it again.
    std::call_once(once_, [this] {
        auto made = std::make_shared<const std::vector<float>>(make_());
        assert(made->size() == frames_ && "a recipe makes as many samples as it said it would");
        // From the last block back to the first: each holds the loudest of itself and all after.
        const std::size_t blocks = (made->size() + kPeakBlock - 1) / kPeakBlock;
        // The extra last entry stays 0 for frames beyond the final block: 1000 samples give 2
        // blocks and 3 entries, so frame 600 reads entry 1 and frame 1024 reads entry 2.
        peaksFrom_.assign(blocks + 1, 0.0f);
        for (std::size_t b = blocks; b-- > 0;) {
            float loudest = peaksFrom_[b + 1];
            const std::size_t end = std::min(made->size(), (b + 1) * kPeakBlock);
            for (std::size_t i = b * kPeakBlock; i < end; ++i)
                loudest = std::max(loudest, std::abs((*made)[i]));
            peaksFrom_[b] = loudest;
        }
        samples_ = std::move(made);
        clipsMade.fetch_add(1, std::memory_order_relaxed);
        // Stored last: a thread that sees true in ready() also sees the samples and peaks written
        // above.
        ready_.store(true, std::memory_order_release);
    });
    return samples_;
}

float AudioClip::peak() const {
    return peakFrom(0);
}

float AudioClip::peakFrom(std::size_t frame) const {
    shared();
    return peaksFrom_[std::min(frame / kPeakBlock, peaksFrom_.size() - 1)];
}

}  // namespace platform
