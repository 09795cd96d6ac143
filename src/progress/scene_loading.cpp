#include "progress/scene_loading.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_manager.hpp"

namespace game {

platform::Sequence loadSceneWithBar(std::string scene, platform::Ref<platform::Slider> bar,
                                    platform::Ref<platform::GameObject> panel) {
    auto load = platform::engine().scenes().loadSceneAsync(scene);
    load->allowSceneActivation = true;
    while (true) {
        bar->setValue(load->progress() * 100.0f);
        if (load->isDone()) break;
        co_await platform::nextFrame();
    }
    if (load->failed()) takeDownAfterFailedLoad(scene, panel);
}

void takeDownAfterFailedLoad(const std::string& scene, platform::Ref<platform::GameObject> panel) {
    // The reason is already in the log (the scene manager's error); this says what came of it.
    platform::log::warn("Scene '{}' did not load; the loading panel comes down", scene);
    panel->setActive(false);
}

}  // namespace game
