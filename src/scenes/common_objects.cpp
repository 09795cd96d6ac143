#include "scenes/common_objects.hpp"

#include "services/ads_plugin_script.hpp"
#include "services/dialog_binding.hpp"

namespace game {

void addAdsFacade(platform::Scene& scene) {
    // The dialog binding first: the facade's toast goes through it, so it starts first.
    scene.createObject(kDialogBindingObject).addComponent<AndroidDialogAndToastBinding>();
    scene.createObject("AdsPlugin").addComponent<AdsPluginScript>();
}

}  // namespace game
