#pragma once
// ItemsDrop: on the object that meets the drop zones (the vehicle). A zone tagged "dropitem1"
// drops one prop, a zone tagged "dropitem2" two: a copy of each appears at its drop pose and the
// prop itself is shown. The zones stay armed: every entry drops again.

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"

namespace platform {
class Collider;
}

namespace game {

class ItemsDrop : public platform::Behaviour<ItemsDrop> {
  public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    /// Entry 0 for "dropitem1", entries 1 and 2 for "dropitem2".
    std::vector<ObjectRef> itemprops;
    int i = 0;                   // the prop Itemoff hides
    ObjectRef pos1, pos2, pos3;  // the drop poses of entries 0, 1 and 2

    void onTriggerEnter(platform::Collider& other) override;

    /// Hides itemprops[i] 3 s after it starts (nothing in the game starts it).
    platform::Sequence Itemoff();

  private:
    void drop(int entry, const ObjectRef& pose);
};

}  // namespace game
