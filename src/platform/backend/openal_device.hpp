#pragma once
// Sound through OpenAL Soft. One AL source per AudioSource that has played (made on its first
// play, freed once the component is gone), one buffer per clip, a small pool of sources for
// one-shots. Every frame update() makes pitch, volume, loop and position follow the components
// and puts the listener on the main camera (the object tagged "MainCamera"). Spatial sources
// fade linearly from minDistance to maxDistance (AL_LINEAR_DISTANCE_CLAMPED).
//
// The game's world is left-handed (+z forward, +x right) and OpenAL's right-handed, so z is
// mirrored on the way in; left stays left.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/audio/audio_device.hpp"
#include "platform/core/object.hpp"

namespace platform::backend {

class OpenAlDevice : public AudioDevice {
  public:
    static constexpr int kOneShotVoices = 8;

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

    /// Loopback only: mixes the next `frames` stereo frames (interleaved left, right).
    std::vector<float> render(int frames);
    int sampleRate() const { return sampleRate_; }
    /// AL sources now held for components (not counting the one-shot pool).
    std::size_t voiceCount() const { return voices_.size(); }

  private:
    OpenAlDevice(void* device, void* context, bool loopback, int sampleRate);
    void makeCurrent() const;
    unsigned bufferFor(const AudioClip& clip);
    void place(unsigned alSource, const AudioSource& source) const;
    void freeUnusedBuffers();
    /// Starts `alSource`, held at its start while the device is paused.
    /// A source's gain: its volume, scaled by its channel's and the master volume.
    float gainOf(AudioChannel channel, float volume) const;
    void start(unsigned alSource) const;

    struct Voice {
        unsigned source = 0;
        Handle owner;
        const void* samples = nullptr;  // the clip data bound to it
    };
    struct OneShot {
        unsigned source = 0;
        Handle owner;
        std::uint64_t startedAt = 0;  // for stealing the oldest when all are busy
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
    std::uint64_t plays_ = 0;
    std::uint64_t updates_ = 0;
};

}  // namespace platform::backend
