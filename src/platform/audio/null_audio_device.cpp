/*
 * Records requested sounds instead of playing them: a count by clip name, a list of starts with
 * their gains, and the sources now playing by handle serial. Gains are fixed when a sound starts,
 * so later volume changes do not alter the list.
 */
#include "platform/audio/null_audio_device.hpp"

#include <algorithm>

#include "platform/audio/audio_source.hpp"

namespace platform {

void NullAudioDevice::playOneShot(const AudioSource&, const AudioClip& clip, float volume,
                                  AudioChannel channel) {
    ++plays_[clip.name];
    // The volume passed in already includes the source's own, so gainOf is not used here.
    starts_.push_back(
        {clip.name, channel, std::clamp(volume, 0.0f, 1.0f) * volumeScale(channel), false});
}

void NullAudioDevice::play(const AudioSource& source) {
    if (source.clip) {
        ++plays_[source.clip->name];
        starts_.push_back({source.clip->name, source.channel, gainOf(source), source.loop});
    }
    playing_[source.handle().serial] = {source.loop, source.channel};
}

void NullAudioDevice::stop(const AudioSource& source) {
    playing_.erase(source.handle().serial);
}

bool NullAudioDevice::isPlaying(const AudioSource& source) const {
    auto it = playing_.find(source.handle().serial);
    // Time does not pass here, so only a loop counts as playing.
    return it != playing_.end() && it->second.loop;
}

float NullAudioDevice::gainOf(const AudioSource& source) const {
    // Clamped before scaling: a source volume of 1.5 with channel and master at 0.5 gives 0.25.
    return std::clamp(source.volume, 0.0f, 1.0f) * volumeScale(source.channel);
}

int NullAudioDevice::loopsPlaying(AudioChannel channel) const {
    return static_cast<int>(std::count_if(playing_.begin(), playing_.end(), [&](const auto& p) {
        return p.second.loop && p.second.channel == channel;
    }));
}

int NullAudioDevice::plays(const std::string& clipName) const {
    auto it = plays_.find(clipName);
    return it == plays_.end() ? 0 : it->second;
}

}  // namespace platform
