/*
 * Checks a source's requests, counts each start on its channel and hands them to the audio device.
 * The count is made here, before the device call, so it does not depend on which device is wired
 * in.
 */
#include "platform/audio/audio_source.hpp"

#include "platform/audio/audio_device.hpp"
#include "platform/base/errors.hpp"
#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

namespace platform {

AudioDevice& audioDevice() {
    return dynamic_cast<AudioDevice&>(engine().audio());
}

void AudioSource::play() {
    if (!clip) return;
    AudioDevice& device = audioDevice();
    device.noteStarted(channel);
    device.play(*this);
}

void AudioSource::stop() {
    audioDevice().stop(*this);
}

bool AudioSource::isPlaying() const {
    return audioDevice().isPlaying(*this);
}

void AudioSource::playOneShot(const ClipRef& one, float volumeScale,
                              std::optional<AudioChannel> oneChannel) {
    if (!one) {
        log::warn("Audio", "{}: playOneShot without a clip", gameObject().name);
        return;
    }
    // The count and the device's volume scaling must use the same channel, so the choice is made
    // once.
    const AudioChannel on = oneChannel.value_or(channel);
    AudioDevice& device = audioDevice();
    device.noteStarted(on);
    // Only the source's volume and the caller's scale are multiplied here; channel and master
    // volume are left to the device, or they would apply twice.
    device.playOneShot(*this, *one, volume * volumeScale, on);
}

void playOneShotOn(const Component& owner, const ClipRef& clip, AudioChannel channel) {
    auto* source = owner.gameObject().getComponent<AudioSource>();
    if (!source) throw MissingReferenceError(owner.className() + " has no AudioSource");
    source->playOneShot(clip, 1.0f, channel);
}

void AudioSource::awake() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    audioDevice().stop(*this);
}

}  // namespace platform
