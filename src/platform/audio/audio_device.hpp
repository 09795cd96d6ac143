#pragma once
// Where sources play: the null device headless and in tests (null_audio_device.hpp), OpenAL Soft
// on the desktop. The engine holds the device the app passed in and drives it once a frame
// through FrameAudio; sources reach it through audioDevice().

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

  protected:
    bool paused_ = false;
};

/// The engine's sound device. The engine must have been wired with an AudioDevice; any other
/// FrameAudio is a wiring mistake, thrown as std::bad_cast for the fault boundary to log.
AudioDevice& audioDevice();

}  // namespace platform
