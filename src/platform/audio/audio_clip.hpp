#pragma once
// A sound: mono float samples, synthesised by the game (no asset files). A clip can hold its
// samples already or only the recipe for them: the recipe runs the first time something asks for
// the samples, once, on whichever thread asks first. A device that plays nothing (headless,
// muted) never asks, so a run without sound does no sound work; OpenAL makes them off the
// frame's thread (clip_maker.hpp).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class AudioClip;
using ClipRef = std::shared_ptr<const AudioClip>;
using Samples = std::shared_ptr<const std::vector<float>>;

class AudioClip : public std::enable_shared_from_this<AudioClip> {
  public:
    using Recipe = std::function<std::vector<float>()>;

    /// A clip of samples made already.
    static ClipRef made(std::string name, int sampleRate, std::vector<float> samples);
    /// A clip made when first asked for: `frames` is how long the recipe's result will be, so
    /// that its length is known before it exists.
    static ClipRef recipe(std::string name, int sampleRate, std::size_t frames, Recipe make);

    AudioClip(std::string name, int sampleRate, std::size_t frames, Recipe make);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    std::string name;
    int sampleRate = 44100;

    /// The samples, made by this call if nobody asked before (it can take milliseconds: the
    /// frame's thread asks only through a ClipMaker). Safe from any thread; lives as the clip.
    const std::vector<float>& samples() const { return *shared(); }
    /// The same samples, shared: a device keeps them alive while a buffer of them plays.
    const Samples& shared() const;
    /// True once the samples exist: reading them then costs nothing.
    bool ready() const { return ready_.load(std::memory_order_acquire); }
    /// The loudest sample's magnitude (makes the samples).
    float peak() const;
    /// The loudest sample from `frame` to the end (a little more, never less): how loud a
    /// sound that has played up to `frame` can still get. Makes the samples.
    float peakFrom(std::size_t frame) const;
    std::size_t frames() const { return frames_; }
    /// How many clips' samples this process has made so far (a run without sound makes none).
    static std::uint64_t madeSoFar();
    float length() const {
        return sampleRate > 0 ? static_cast<float>(frames_) / static_cast<float>(sampleRate) : 0.0f;
    }

  private:
    std::size_t frames_ = 0;
    Recipe make_;
    mutable std::once_flag once_;
    mutable Samples samples_;
    mutable std::vector<float> peaksFrom_;  // the loudest from each block of kPeakBlock on
    static constexpr std::size_t kPeakBlock = 512;
    mutable std::atomic<bool> ready_{false};
};

}  // namespace platform
