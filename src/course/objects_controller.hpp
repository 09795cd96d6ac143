#pragma once
// ObjectsController: on a course end volume. Whatever enters a volume tagged "EndPoint"
// completes the level. It also offers pause, resume and restart for a panel of the scene.

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"

namespace platform {
class Collider;
}

namespace game {

class ObjectsController : public platform::Behaviour<ObjectsController> {
  public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    /// The ObjectsController created last (nothing reads it).
    static platform::Ref<ObjectsController> instance;

    ObjectRef PausePanel;
    ObjectRef GameOverPanel;            // not used
    ObjectRef CompletePanel;            // not used
    std::string tagToCheck = "Player";  // not used

    void awake() override;
    void onTriggerEnter(platform::Collider& other) override;

    // Button operations.
    void PauseFun();
    void ResumeFun();
    void RestartFun();

  private:
    ObjectRef WoodinLoop;  // not used
};

}  // namespace game
