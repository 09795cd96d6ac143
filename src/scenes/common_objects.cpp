#include "scenes/common_objects.hpp"

#include "services/ads_plugin_script.hpp"

namespace game {

void addAdsFacade(platform::Scene& scene) {
    scene.createObject("AdsPlugin").addComponent<AdsPluginScript>();
}

}  // namespace game
