/*
 * Answers contacts with tagged triggers by placing copies of scene props at set poses; a separate
 * sequence hides one prop after a delay.
 */
#include "course/items_drop.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/scene_array.hpp"
#include "platform/physics/collider.hpp"

namespace game {

using platform::engine;

void ItemsDrop::onTriggerEnter(platform::Collider& other) {
    const std::string& tag = other.gameObject().tag;
    if (tag == "dropitem1") drop(0, pos1);
    if (tag == "dropitem2") drop(1, pos2);
    if (tag == "dropitem2") drop(2, pos3);
}

void ItemsDrop::drop(int entry, const ObjectRef& pose) {
    platform::GameObject& prop = *platform::sceneAt(itemprops, entry, "itemprops");
    // The pose is read at the moment of the drop, so moving the pose object changes where later
    // copies appear.
    const platform::Transform& at = pose->transform();
    engine().instantiate(prop, at.position(), at.rotation());
    prop.setActive(true);
}

platform::Sequence ItemsDrop::Itemoff() {
    co_await platform::wait(3.0);
    // The index is read after the wait, so a change to i during those 3 s decides which prop is
    // hidden.
    platform::sceneAt(itemprops, i, "itemprops")->setActive(false);
}

}  // namespace game
