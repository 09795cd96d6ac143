/*
 * Creates three shared objects in the given scene, the dialog binding, the ads script and the
 * button sound, whose click comes from the sound bank.
 */
#include "scenes/common_objects.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/button_sound.hpp"
#include "scenes/sound_bank.hpp"
#include "services/ads_plugin_script.hpp"
#include "services/dialog_binding.hpp"

namespace game {

platform::ClipRef buttonClickClip() {
    return soundBank().button;
}

void addCommonObjects(platform::Scene& scene) {
    // The dialog binding first: the facade's toast goes through it, so it starts first.
    scene.createObject(kDialogBindingObject).addComponent<AndroidDialogAndToastBinding>();
    scene.createObject("AdsPlugin").addComponent<AdsPluginScript>();

    platform::GameObject& sound = scene.createObject("ButtonSound");
    // The sound's source sits on the same object as the click and plays on the interface channel,
    // not the effects one.
    sound.addComponent<platform::AudioSource>().channel = platform::AudioChannel::Interface;
    sound.addComponent<platform::ButtonSound>().click = buttonClickClip();
}

}  // namespace game
