/*
 * Passes a source's play, stop and one-shot calls to the engine's audio device, and implements a
 * silent device that counts starts by clip name. That device also keeps a loop flag under each
 * playing source's handle serial, which play writes, stop erases and isPlaying reads.
 */
#include "platform/audio/audio_device.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"

namespace platform {

void NullAudioDevice::playOneShot(const AudioSource&, const AudioClip& clip, float) {
    ++plays_[clip.name];
}

void NullAudioDevice::play(const AudioSource& source) {
    if (source.clip) ++plays_[source.clip->name];
    // No playback time is modelled, so a source that does not loop is stored as false and reads as
    // finished at once.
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

void AudioSource::play() {
    // A source without a clip never reaches the device, so nothing is counted or marked as
    // playing.
    if (!clip) return;
    engine().audio().play(*this);
}

void AudioSource::stop() {
    engine().audio().stop(*this);
}

bool AudioSource::isPlaying() const {
    return engine().audio().isPlaying(*this);
}

void AudioSource::playOneShot(const ClipRef& one, float volumeScale) {
    if (!one) {
        log::warn("{}: playOneShot without a clip", gameObject().name);
        return;
    }
    engine().audio().playOneShot(*this, *one, volume * volumeScale);
}

void playOneShotOn(const Component& owner, const ClipRef& clip) {
    auto* source = owner.gameObject().getComponent<AudioSource>();
    if (!source) throw MissingReferenceError(owner.className() + " has no AudioSource");
    source->playOneShot(clip);
}

void AudioSource::awake() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    // Stopping here keeps a loop from playing on after its source is disabled.
    engine().audio().stop(*this);
}

}  // namespace platform
