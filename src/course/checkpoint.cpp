#include "course/checkpoint.hpp"

#include "platform/core/engine.hpp"

namespace game {

platform::Ref<platform::GameObject> Checkpoint::lastPoint;
platform::Ref<Checkpoint> Checkpoint::instance;

void Checkpoint::awake() {
    instance = *this;
}

void Checkpoint::Reset() {
    auto& scenes = platform::engine().scenes();
    scenes.loadScene(scenes.activeBuildIndex());
}

}  // namespace game
