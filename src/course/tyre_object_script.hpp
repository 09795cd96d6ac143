#pragma once
// TyreObjectScript: on a tyre (or another part of the vehicle with a collider). A stone tagged
// "redstone" it touches falls loose 0.3 s later, a box tagged "dropbox" drops 0.5 s later, and a
// breakable box tagged "circlebox" bursts into pieces 0.7 s later. The pending action works on
// whatever was touched last. Objects tagged "destroy" are taken away 6 s after they are found.

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"

namespace platform {
struct Collision;
}

namespace game {

class TyreObjectScript : public platform::Behaviour<TyreObjectScript> {
  public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    ObjectRef prefab;      // the pieces a breakable box bursts into
    ObjectRef DestroyObj;  // the object found last with the tag "destroy"

    void fixedUpdate() override;
    void onCollisionEnter(const platform::Collision& collision) override;

    platform::Sequence AddBody();
    platform::Sequence DropBoxes();
    platform::Sequence CircleBoxBrk();

  private:
    ObjectRef temp;  // touched last; the pending action acts on it
};

}  // namespace game
