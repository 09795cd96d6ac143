#include "course/tyre_object_script.hpp"

#include "platform/core/engine.hpp"
#include "platform/physics/collision.hpp"
#include "platform/physics/rigid_body.hpp"

namespace game {

using platform::engine;

namespace {
constexpr double kDestroyDelay = 6.0;
}

void TyreObjectScript::fixedUpdate() {
    // Looked for each step, so that what is taken away goes at the same moment at any frame
    // rate.
    platform::GameObject* found = engine().findWithTag("destroy");
    DestroyObj = ObjectRef(found);
    if (found) engine().destroy(*found, kDestroyDelay);
}

void TyreObjectScript::onCollisionEnter(const platform::Collision& collision) {
    platform::GameObject& other = *collision.gameObject;
    if (other.tag == "redstone") {
        temp = other;
        startSequence(AddBody());
    } else if (other.tag == "dropbox") {
        // Replaces the target of a sequence still waiting: with a redstone touched at 0 s and this
        // box at 0.2 s, AddBody wakes at 0.3 s and acts on the box.
        temp = other;
        startSequence(DropBoxes());
    } else if (other.tag == "circlebox") {
        temp = other;
        startSequence(CircleBoxBrk());
    }
}

// An object keeps at most one rigid body: a stone or box touched again gets no second one.
platform::Sequence TyreObjectScript::AddBody() {
    co_await platform::wait(0.3);
    temp->getOrAddComponent<platform::RigidBody>();
}

platform::Sequence TyreObjectScript::DropBoxes() {
    co_await platform::wait(0.5);
    temp->getOrAddComponent<platform::RigidBody>();
}

platform::Sequence TyreObjectScript::CircleBoxBrk() {
    co_await platform::wait(0.7);
    platform::GameObject& box = *temp;
    box.setActive(false);
    // The prefab itself is moved first because instantiate is given no pose here; the box is only
    // hidden, so its position can still be read.
    prefab->transform().setPosition(box.transform().position());
    engine().instantiate(*prefab);
}

}  // namespace game
