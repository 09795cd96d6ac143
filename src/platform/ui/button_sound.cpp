/*
 * Plays the shared click by comparing counts: a button takes the interface channel's start count
 * before its click operations run and hands it back afterwards, and a changed count means a sound
 * has already answered the click.
 */
#include "platform/ui/button_sound.hpp"

#include "platform/audio/audio_device.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

namespace platform {

Ref<ButtonSound> ButtonSound::instance;

namespace {

/// Engines wired without a sound device (some tests) click silently.
AudioDevice* device() {
    return Engine::exists() ? dynamic_cast<AudioDevice*>(&engine().audio()) : nullptr;
}

}  // namespace

void ButtonSound::awake() {
    if (!instance) instance = *this;
}

std::uint64_t ButtonSound::interfaceSounds() {
    AudioDevice* d = device();
    return d ? d->started(AudioChannel::Interface) : 0;
}

void ButtonSound::afterClick(std::uint64_t before) {
    AudioDevice* d = device();
    ButtonSound* sound = instance.get();
    // Any difference counts, so taking 4 before and finding 5 now returns without playing.
    if (!d || !sound || d->started(AudioChannel::Interface) != before) return;
    if (auto* source = sound->gameObject().getComponent<AudioSource>())
        source->playOneShot(sound->click, 1.0f, AudioChannel::Interface);
}

}  // namespace platform
