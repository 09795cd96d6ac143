/*
 * Compares the volume's own tag with the four checkpoint tags and "Finish" when something enters.
 * A checkpoint goes through pass(), which records the progress and then clears the tag, so later
 * entries match nothing. The finish goes to the run manager instead and keeps its tag.
 */
#include "course/checkpoint.hpp"

#include "course/hud_camera_script.hpp"
#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/keys.hpp"

namespace game {

using platform::engine;

platform::Ref<platform::GameObject> Checkpoint::lastPoint;
platform::Ref<Checkpoint> Checkpoint::instance;

void Checkpoint::awake() {
    instance = *this;
}

// pass() plays this source, so it has to be fetched before the first entry.
void Checkpoint::start() {
    audioSource =
        platform::Ref<platform::AudioSource>(gameObject().getComponent<platform::AudioSource>());
}

void Checkpoint::onTriggerEnter(platform::Collider&) {
    // Each test sees the tag as the tests before it left it: a passed volume is "Untagged".
    platform::GameObject& self = gameObject();
    if (self.tag == "checkpoint1") pass(1);
    if (self.tag == "checkpoint2") {
        self.tag = "Untagged";
        pass(2);
    }
    if (self.tag == "checkpoint3") pass(3);
    if (self.tag == "checkpoint4") pass(4);
    if (self.tag == "Finish") HudCameraScript::instance->LevelComplete();
}

void Checkpoint::pass(int number) {
    platform::log::info("Course", "Checkpoint {} hai ye", number);
    engine().store().setInt(keys::kCheckPoint, number);
    audioSource->play();
    lastPoint = gameObject();
    objectToChangeColor->color = activatedColor;
    gameObject().tag = "Untagged";
}

void Checkpoint::Reset() {
    // The build index is read from the open scene, so the same code serves whichever course scene
    // holds the checkpoint.
    auto& scenes = engine().scenes();
    scenes.loadScene(scenes.activeBuildIndex());
}

}  // namespace game
