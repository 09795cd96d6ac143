#pragma once
// Sound through OpenAL Soft. One AL source per AudioSource that has played (made on its first
// play, freed once the component is gone), one buffer per clip, a small pool of sources for
// one-shots. Every frame update() makes pitch, volume, loop and position follow the components
// and puts the listener on the main camera (the object tagged "MainCamera"). Spatial sources
// fade linearly from minDistance to maxDistance (AL_LINEAR_DISTANCE_CLAMPED).
//
// The game's world is left-handed (+z forward, +x right) and OpenAL's right-handed, so z is
// mirrored on the way in; left stays left.
//
// Clips are made off the frame's thread (ClipMaker): a sound whose clip is not made yet waits,
// and starts in the first update after it is (a one-shot kept waiting too long is dropped).
//
// The mix stays under kMixCeiling (-1 dBFS): every update, and whenever a sound starts, the
// device adds up how loud each sounding source can be at the speaker (its gain, its clip's
// loudest sample still to come, its distance and panning) and, if the sum could pass the
// ceiling, turns the listener's gain down to fit (MixCeiling); it comes back up as the sounds
// end.

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/audio/audio_device.hpp"
#include "platform/audio/clip_maker.hpp"
#include "platform/audio/mix_ceiling.hpp"
#include "platform/core/object.hpp"

namespace platform::backend {

class OpenAlDevice : public AudioDevice {
  public:
    static constexpr int kOneShotVoices = 8;
    /// The loudest the mix may be at either speaker: -1 dBFS.
    static constexpr float kMixCeiling = 0.8912509f;
    /// Updates a one-shot may wait for its clip before it is dropped (a quarter second).
    static constexpr std::uint64_t kOneShotPatience = 15;
    /// How long a lowered level counts after it was lowered, in frames of the mix: OpenAL Soft
    /// fades a gain over a block of up to 2048, mixed up to a period after it was set.
    static constexpr std::uint64_t kGainFadeFrames = 8192;

    /// The system's default output. Without one (no sound card, no server) the failure is
    /// logged and the null device comes back: the game runs silent.
    static std::unique_ptr<AudioDevice> openDefault();
    /// A device that plays into memory: render() pulls the mix (tests, capture). Null (logged)
    /// when the library has no loopback support.
    static std::unique_ptr<OpenAlDevice> openLoopback(int sampleRate = 44100);

    ~OpenAlDevice() override;
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;

    void playOneShot(const AudioSource& source, const AudioClip& clip, float volume,
                     AudioChannel channel) override;
    void play(const AudioSource& source) override;
    void stop(const AudioSource& source) override;
    bool isPlaying(const AudioSource& source) const override;
    void update() override;
    void setPaused(bool paused) override;
    void prepare(const std::vector<ClipRef>& clips) override;

    /// Waits until every clip asked for is made, then starts what waited for them (tests, and
    /// captures that must not miss a sound's start).
    void finishClips();
    /// The listener's gain now: below 1 while the mix is held under the ceiling.
    float mixGain() const { return mixGain_; }

    /// Loopback only: mixes the next `frames` stereo frames (interleaved left, right).
    std::vector<float> render(int frames);
    int sampleRate() const { return sampleRate_; }
    /// AL sources now held for components (not counting the one-shot pool).
    std::size_t voiceCount() const { return voices_.size(); }

  private:
    OpenAlDevice(void* device, void* context, bool loopback, int sampleRate);
    void makeCurrent() const;
    /// The clip's buffer; 0 when it cannot be loaded or is not made yet (then it is asked for).
    unsigned bufferFor(const AudioClip& clip);
    void place(unsigned alSource, const AudioSource& source) const;
    void freeUnusedBuffers();
    /// A source's gain: its volume, scaled by its channel's and the master volume.
    float gainOf(AudioChannel channel, float volume) const;
    /// Starts `alSource`, held at its start while the device is paused.
    void start(unsigned alSource) const;
    void startVoice(const AudioSource& source);
    void startOneShot(const AudioSource& source, const AudioClip& clip, float volume,
                      AudioChannel channel);
    void startWaitingSounds();
    /// The most `alSource` of `source` can put on one speaker, for each unit of sample.
    float reachOf(const AudioSource* source, float gain) const;
    void keepMixUnderCeiling();
    /// Frames mixed since the device opened: rendered ones (loopback) or real time's.
    std::uint64_t mixClock() const;

    struct Voice {
        unsigned source = 0;
        Handle owner;
        const void* samples = nullptr;  // the clip data bound to it
        float peak = 0.0f;              // its clip's loudest sample
        ClipRef waiting;                // asked to play before its clip was made
    };
    struct OneShot {
        unsigned source = 0;
        Handle owner;
        std::uint64_t startedAt = 0;  // for stealing the oldest when all are busy
        float gain = 0.0f;
        ClipRef clip;  // what it plays: how loud the rest of it can be
    };
    struct WaitingOneShot {
        ClipRef clip;
        Handle owner;
        float volume;
        AudioChannel channel;
        std::uint64_t since;  // the update it was asked in
    };
    struct CachedBuffer {
        unsigned buffer = 0;
        std::shared_ptr<const std::vector<float>> samples;  // keeps the key's memory alive
    };

    void* device_;
    void* context_;
    bool loopback_;
    int sampleRate_;
    std::map<std::uint64_t, Voice> voices_;  // by the component's serial
    std::array<OneShot, kOneShotVoices> oneShots_{};
    std::map<const void*, CachedBuffer> buffers_;  // by the clip's sample data
    std::vector<WaitingOneShot> waitingOneShots_;
    std::uint64_t plays_ = 0;
    std::uint64_t updates_ = 0;
    float mixGain_ = 1.0f;
    MixCeiling ceiling_{kMixCeiling, kGainFadeFrames};
    std::uint64_t rendered_ = 0;
    std::chrono::steady_clock::time_point opened_;
    // The listener in the game's frame, as of the last update.
    glm::vec3 listenerAt_{0.0f}, listenerForward_{0.0f, 0.0f, 1.0f}, listenerUp_{0.0f, 1.0f, 0.0f};
    // Last: its thread is joined first, while everything it could touch still exists.
    ClipMaker maker_;
};

}  // namespace platform::backend
