#include "progress/scene_loading.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/scene_manager.hpp"

namespace game {

platform::Sequence loadSceneWithBar(std::string scene, platform::Ref<platform::Slider> bar) {
    auto load = platform::engine().scenes().loadSceneAsync(scene);
    load->allowSceneActivation = true;
    while (true) {
        bar->setValue(load->progress() * 100.0f);
        if (load->isDone()) break;
        co_await platform::nextFrame();
    }
}

}  // namespace game
