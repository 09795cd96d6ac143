#pragma once
// A sound source on an object: a clip with volume, pitch, loop and linear roll-off between its
// minimum and maximum distance, plus one-shots.

#include <optional>

#include "platform/audio/audio_channel.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"

namespace platform {

class AudioSource : public Behaviour<AudioSource> {
  public:
    ClipRef clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    bool spatial = false;  // linear roll-off from minDistance to maxDistance
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    AudioChannel channel = AudioChannel::Effects;  // whose volume setting scales it

    void play();
    void stop();
    bool isPlaying() const;
    /// Plays `one` once over whatever plays already, on `oneChannel` (this source's own channel
    /// when not named). A null clip plays nothing.
    void playOneShot(const ClipRef& one, float volumeScale = 1.0f,
                     std::optional<AudioChannel> oneChannel = std::nullopt);

    void awake() override;
    void onDisable() override;
};

/// Plays `clip` once on the AudioSource of `owner`'s object (how screens play their clicks), on
/// `channel`. An object without one is scene content gone wrong: it throws, and the fault
/// boundary logs it.
void playOneShotOn(const Component& owner, const ClipRef& clip, AudioChannel channel);

}  // namespace platform
