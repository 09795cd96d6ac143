#pragma once
// Checkpoint: a course checkpoint or finish volume, reacting to whatever enters it by its own tag:
// "checkpoint1" to "checkpoint4" store their number in "CheckPoint" (where the next load of the
// course puts the bicycle), play the volume's sound, colour its marker and disarm themselves;
// "Finish" asks the course's run manager to complete the level, on every entry.
//
// Its statics tell the bike, after a crash, whether a checkpoint was passed (lastPoint) and which
// checkpoint can reload the scene (instance).

#include <string>

#include <glm/glm.hpp>

#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace platform {
class Collider;
}

namespace game {

class Checkpoint : public platform::Behaviour<Checkpoint> {
  public:
    /// The checkpoint volume passed last; empty until one is passed, and again once its scene
    /// is gone.
    static platform::Ref<platform::GameObject> lastPoint;
    /// The checkpoint created last.
    static platform::Ref<Checkpoint> instance;

    std::string tagToCheck = "Checkpoint";  // not used
    glm::vec4 activatedColor{0.0f, 1.0f, 0.0f, 1.0f};
    /// The marker that takes `activatedColor` when the checkpoint is passed.
    platform::Ref<platform::MeshRenderer> objectToChangeColor;

    void awake() override;
    void start() override;
    void onTriggerEnter(platform::Collider& other) override;

    /// Reloads the open scene directly by its build position; "CheckPoint" stays as stored.
    void Reset();

  private:
    /// Checkpoint `number` is passed: stored, heard, remembered, marked.
    void pass(int number);

    platform::Ref<platform::AudioSource> audioSource;  // the volume's own, taken at start
};

}  // namespace game
