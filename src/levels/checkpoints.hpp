#pragma once
// The checkpoints of a numbered level, and the markers that show progress along the course:
//   Respawn          a checkpoint volume: stores its number in "CheckPoint" and turns its screen
//                    marker green; its tag ("checkpoint1", "checkpoint2") says which one it is
//   chkpointsenable  a volume that reveals the next checkpoint object when the player reaches it
//   Chkpoint         spins a checkpoint marker
//   arrow, arrow1    pointers that turn toward the next active target and toward the end point
// The number survives reloads; the markers start over with every load of the level.

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/widgets.hpp"

namespace platform {
class Collider;
}

namespace game {

class Respawn : public platform::Behaviour<Respawn> {
  public:
    /// The volume created last (nothing reads it).
    static platform::Ref<Respawn> instance;

    int preference = 0;  // kept for the scene; the game does not use it
    /// Entry 0 is the screen marker of checkpoint 1, entry 1 that of checkpoint 2.
    std::vector<platform::Ref<platform::Image>> ChangeColor;

    void awake() override;
    /// Any collider counts, wheel, frame or rider: there is no test of who entered.
    void onTriggerEnter(platform::Collider& other) override;
};

class chkpointsenable : public platform::Behaviour<chkpointsenable> {
  public:
    platform::Ref<platform::GameObject> chkpoint;  // hidden in the scene until reached

    /// Fires once, for a collider of the player's vehicle.
    void onTriggerEnter(platform::Collider& other) override;
};

class Chkpoint : public platform::Behaviour<Chkpoint> {
  public:
    float speed = 2.0f;  // degrees per frame about the local z axis, paused or not

    void update() override;
};

class arrow : public platform::Behaviour<arrow> {
  public:
    /// Its active children are the targets; found by the tag "circle" when not set.
    platform::Ref<platform::GameObject> circle;

    void update() override;
};

class arrow1 : public platform::Behaviour<arrow1> {
  public:
    platform::Ref<platform::GameObject> finishpoint;  // looked up by the tag "EndPoint" every frame

    void update() override;
};

/// True when `other` belongs to the player's vehicle: the vehicle's root carries the tag
/// "Player" and its colliders sit on the parts below it.
bool isPlayerCollider(const platform::Collider& other);

/// Turns `object` so that its forward axis (+z) points at `target`, keeping world up; nothing
/// happens when the target is where the object is.
void lookAt(platform::GameObject& object, const glm::vec3& target);

}  // namespace game
