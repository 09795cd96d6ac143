#pragma once
// The sound device of headless runs and tests: it plays nothing and keeps what it was asked to
// play: how often each clip started, and each start's channel and gain.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio_device.hpp"

namespace platform {

class NullAudioDevice : public AudioDevice {
  public:
    /// One start of a sound, as the player would have heard it.
    struct Start {
        std::string clip;
        AudioChannel channel;
        float gain;  // the source's volume times its channel's and the master volume
        bool loop;
    };

    void playOneShot(const AudioSource& source, const AudioClip& clip, float volume,
                     AudioChannel channel) override;
    void play(const AudioSource& source) override;
    void stop(const AudioSource& source) override;
    bool isPlaying(const AudioSource& source) const override;

    /// How many times each clip was started, by clip name.
    int plays(const std::string& clipName) const;
    /// Every start since the last reset, oldest first.
    const std::vector<Start>& starts() const { return starts_; }
    /// What a source sounds at now: its volume under its channel's and the master volume.
    float gainOf(const AudioSource& source) const;
    /// How many looping sources play on `channel` now.
    int loopsPlaying(AudioChannel channel) const;
    void reset() {
        plays_.clear();
        starts_.clear();
    }

  private:
    std::map<std::string, int> plays_;
    std::vector<Start> starts_;
    struct Playing {
        bool loop;
        AudioChannel channel;
    };
    std::map<std::uint64_t, Playing> playing_;  // by the source's handle serial
};

}  // namespace platform
