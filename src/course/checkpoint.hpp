#pragma once
// Checkpoint: a course checkpoint volume. Its statics tell the bike, after a crash, whether a
// checkpoint was passed (lastPoint) and which checkpoint can reload the scene (instance).

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"

namespace game {

class Checkpoint : public platform::Behaviour<Checkpoint> {
  public:
    /// The checkpoint volume passed last; empty until one is passed, and again once its scene
    /// is gone.
    static platform::Ref<platform::GameObject> lastPoint;
    /// The checkpoint created last.
    static platform::Ref<Checkpoint> instance;

    void awake() override;
    /// Reloads the open scene directly by its build position; "CheckPoint" stays as stored.
    void Reset();
};

}  // namespace game
