#pragma once
// Where sources play: the null device headless and in tests (null_audio_device.hpp), OpenAL Soft
// on the desktop. The engine holds the device the app passed in and drives it once a frame
// through FrameAudio; sources reach it through audioDevice().

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/audio_channel.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/frame_devices.hpp"

namespace platform {

class AudioSource;

class AudioDevice : public FrameAudio {
  public:
    /// Plays `clip` once from `source`'s place, scaled by `channel`'s volume (a source may play
    /// one-shots of another channel than its own: a screen's click beside its crash sound).
    virtual void playOneShot(const AudioSource& source, const AudioClip& clip, float volume,
                             AudioChannel channel) = 0;
    virtual void play(const AudioSource& source) = 0;
    virtual void stop(const AudioSource& source) = 0;
    /// A paused source still counts as playing: it goes on from where it stood.
    virtual bool isPlaying(const AudioSource& source) const = 0;
    /// A device that plays starts making these clips now, off the frame's thread, so that they
    /// are ready when they are first played. One that plays nothing makes nothing.
    virtual void prepare(const std::vector<ClipRef>& clips) { (void)clips; }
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

    /// How many sounds were started on `channel` since launch (plays and one-shots alike): the
    /// button click asks it whether the button's own operation made a sound of its own.
    std::uint64_t started(AudioChannel channel) const {
        return started_[static_cast<std::size_t>(channel)];
    }
    void noteStarted(AudioChannel channel) { ++started_[static_cast<std::size_t>(channel)]; }

  protected:
    bool paused_ = false;
    float master_ = 1.0f;
    std::array<float, kAudioChannels> channels_{1.0f, 1.0f, 1.0f, 1.0f};
    std::array<std::uint64_t, kAudioChannels> started_{};
};

/// The engine's sound device. The engine must have been wired with an AudioDevice; any other
/// FrameAudio is a wiring mistake, thrown as std::bad_cast for the fault boundary to log.
AudioDevice& audioDevice();

}  // namespace platform
