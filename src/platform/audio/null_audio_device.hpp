#pragma once
// The sound device of headless runs and tests: it plays nothing and counts what it was asked to
// play, by clip name.

#include <cstdint>
#include <map>
#include <string>

#include "platform/audio/audio_device.hpp"

namespace platform {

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
    std::map<std::uint64_t, bool> playing_;  // by the source's handle serial: looping or not
};

}  // namespace platform
