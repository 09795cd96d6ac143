#pragma once
// Where sources play. The null device plays nothing and counts what it was asked to play (headless
// runs and tests); the desktop has OpenAL Soft.

#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "platform/audio/audio_channel.hpp"
#include "platform/audio/audio_clip.hpp"

namespace platform {

class AudioSource;

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    virtual void playOneShot(const AudioSource& source, const AudioClip& clip, float volume) = 0;
    virtual void play(const AudioSource& source) = 0;
    virtual void stop(const AudioSource& source) = 0;
    /// A paused source still counts as playing: it goes on from where it stood.
    virtual bool isPlaying(const AudioSource& source) const = 0;
    /// Once a frame: positions, pitch and volume of the sources follow their components.
    virtual void update() {}
    /// Holds every sound where it is (a full-screen ad is up), or lets it go on. A sound
    /// started while paused waits for the resume.
    virtual void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    /// The player's volume settings, 0 to 1: every source is scaled by its channel's volume and
    /// by the master volume (from the next update on).
    void setMasterVolume(float volume) { master_ = std::clamp(volume, 0.0f, 1.0f); }
    void setChannelVolume(AudioChannel channel, float volume) {
        channels_[static_cast<std::size_t>(channel)] = std::clamp(volume, 0.0f, 1.0f);
    }
    float masterVolume() const { return master_; }
    float channelVolume(AudioChannel channel) const {
        return channels_[static_cast<std::size_t>(channel)];
    }
    /// What a source's own volume is multiplied by.
    float volumeScale(AudioChannel channel) const { return master_ * channelVolume(channel); }

  protected:
    bool paused_ = false;
    float master_ = 1.0f;
    std::array<float, kAudioChannels> channels_{1.0f, 1.0f, 1.0f, 1.0f};
};

class NullAudioDevice : public AudioDevice {
  public:
    void playOneShot(const AudioSource& source, const AudioClip& clip, float volume) override;
    void play(const AudioSource& source) override;
    void stop(const AudioSource& source) override;
    bool isPlaying(const AudioSource& source) const override;

    /// How many times each clip was started, by clip name.
    int plays(const std::string& clipName) const;
    void reset() { plays_.clear(); }

  private:
    std::map<std::string, int> plays_;
    std::map<std::uint64_t, bool> playing_;
};

}  // namespace platform
