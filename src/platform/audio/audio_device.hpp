#pragma once
// Where sources play: the null device headless and in tests (null_audio_device.hpp), OpenAL Soft
// on the desktop. The engine holds the device the app passed in and drives it once a frame
// through FrameAudio; sources reach it through audioDevice().

#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/audio/audio_channel.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/frame_devices.hpp"

namespace platform {

class AudioSource;

class AudioDevice : public FrameAudio {
  public:
    virtual void playOneShot(const AudioSource& source, const AudioClip& clip, float volume) = 0;
    virtual void play(const AudioSource& source) = 0;
    virtual void stop(const AudioSource& source) = 0;
    /// A paused source still counts as playing: it goes on from where it stood.
    virtual bool isPlaying(const AudioSource& source) const = 0;
    /// Once a frame: positions, pitch and volume of the sources follow their components.
    void update() override {}
    /// Holds every sound where it is (a full-screen ad is up), or lets it go on. A sound
    /// started while paused waits for the resume.
    void setPaused(bool paused) override { paused_ = paused; }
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

/// The engine's sound device. The engine must have been wired with an AudioDevice; any other
/// FrameAudio is a wiring mistake, thrown as std::bad_cast for the fault boundary to log.
AudioDevice& audioDevice();

}  // namespace platform
