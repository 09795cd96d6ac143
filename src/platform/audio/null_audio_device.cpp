#include "platform/audio/null_audio_device.hpp"

#include "platform/audio/audio_source.hpp"

namespace platform {

void NullAudioDevice::playOneShot(const AudioSource&, const AudioClip& clip, float) {
    ++plays_[clip.name];
}

void NullAudioDevice::play(const AudioSource& source) {
    if (source.clip) ++plays_[source.clip->name];
    playing_[source.handle().serial] = source.loop;
}

void NullAudioDevice::stop(const AudioSource& source) {
    playing_.erase(source.handle().serial);
}

bool NullAudioDevice::isPlaying(const AudioSource& source) const {
    auto it = playing_.find(source.handle().serial);
    return it != playing_.end() && it->second;
}

int NullAudioDevice::plays(const std::string& clipName) const {
    auto it = plays_.find(clipName);
    return it == plays_.end() ? 0 : it->second;
}

}  // namespace platform
