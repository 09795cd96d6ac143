#include "platform/ui/loading_bar.hpp"

#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene_manager.hpp"

namespace platform {

Sequence loadSceneWithBar(std::string scene, Ref<Slider> bar, Ref<GameObject> panel) {
    auto load = engine().scenes().loadSceneAsync(scene);
    load->allowSceneActivation = true;
    while (true) {
        bar->setValue(load->progress() * 100.0f);
        if (load->isDone()) break;
        co_await nextFrame();
    }
    if (load->failed()) takeDownAfterFailedLoad(scene, panel);
}

void takeDownAfterFailedLoad(const std::string& scene, Ref<GameObject> panel) {
    // The reason is already in the log (the scene manager's error); this says what came of it.
    log::warn("UI", "Scene '{}' did not load; the loading panel comes down", scene);
    panel->setActive(false);
}

}  // namespace platform
