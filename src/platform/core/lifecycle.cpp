/*
 * Takes components and whole object trees through awake, onEnable, start, onDisable and onDestroy,
 * and copies trees. A flag on the component is set or cleared before each of these hooks runs, so
 * a hook that re-enters this code, or throws, does not get the same step twice. Enabling only asks
 * for start through noteStartPending; the engine's start pass then calls startIfNeeded. Destroying
 * marks and unlinks but frees nothing, which is left to the scene.
 */
#include "platform/core/lifecycle.hpp"

#include <cassert>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/fault_boundary.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"

namespace platform {

namespace {
bool sceneLive(const GameObject& object) {
    return object.scene().live();
}

/// Which components run the frame passes changed: the scene rebuilds its list before the next.
void markRunningListDirty(const Component& c) {
    if (c.hasOwner()) c.gameObject().scene().markRunningChanged();
}

// A snapshot, because the callers run hooks or detach children while they walk the list.
std::vector<GameObject*> childObjects(GameObject& object) {
    std::vector<GameObject*> children;
    for (Transform* t : object.transform().children()) children.push_back(&t->gameObject());
    return children;
}
}  // namespace

void Lifecycle::activateTree(GameObject& object) {
    if (object.destroyed_ || !sceneLive(object) || !object.activeInHierarchy()) return;
    // Hooks may add components or deactivate the object again: index loop, re-checked.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        if (!object.activeInHierarchy()) return;
        Component& c = *object.components_[i];
        if (c.destroyed_) continue;
        if (!c.awoken_) {
            c.awoken_ = true;
            guarded(&c, "awake", [&] { c.awake(); });
        }
        // Checked again after awake, which may have disabled or destroyed the component or hidden
        // the object.
        if (c.enabled_ && !c.enableCalled_ && !c.destroyed_ && object.activeInHierarchy()) {
            c.enableCalled_ = true;
            markRunningListDirty(c);
            if (!c.started_) engine().noteStartPending();
            guarded(&c, "onEnable", [&] { c.onEnable(); });
        }
    }
    for (GameObject* child : childObjects(object))
        if (child->activeSelf()) activateTree(*child);
}

void Lifecycle::deactivateTree(GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        // Sequences stop even for a component that is not enabled, and before its onDisable runs.
        engine().sequences().stopOwner(c.handle());
        if (c.enableCalled_) {
            c.enableCalled_ = false;
            markRunningListDirty(c);
            guarded(&c, "onDisable", [&] { c.onDisable(); });
        }
    }
    // A child switched off by its own flag was already inactive, so hiding the parent changes
    // nothing for it.
    for (GameObject* child : childObjects(object))
        if (child->activeSelf()) deactivateTree(*child);
}

void Lifecycle::enable(Component& c) {
    if (c.destroyed_ || !c.owner_ || !sceneLive(*c.owner_) || !c.owner_->activeInHierarchy())
        return;
    if (!c.awoken_) {
        c.awoken_ = true;
        guarded(&c, "awake", [&] { c.awake(); });
    }
    if (c.enabled_ && !c.enableCalled_) {
        c.enableCalled_ = true;
        markRunningListDirty(c);
        if (!c.started_) engine().noteStartPending();
        guarded(&c, "onEnable", [&] { c.onEnable(); });
    }
}

void Lifecycle::disable(Component& c) {
    // Pairs onDisable with an earlier onEnable: a component that never got the one does not get
    // the other.
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    markRunningListDirty(c);
    guarded(&c, "onDisable", [&] { c.onDisable(); });
}

void Lifecycle::startIfNeeded(Component& c) {
    if (c.started_ || c.destroyed_ || !c.enabled_ || !c.owner_ || !c.owner_->activeInHierarchy())
        return;
    assert(c.awoken_ && "start comes after awake: an active, enabled component has woken");
    c.started_ = true;
    markRunningListDirty(c);
    guarded(&c, "start", [&] { c.start(); });
}

void Lifecycle::destroyNow(Component& c) {
    if (c.destroyed_) return;
    engine().sequences().stopOwner(c.handle());
    disable(c);
    // Set after onDisable and before onDestroy, so getComponent still finds the component in the
    // first hook and no longer in the second.
    c.destroyed_ = true;
    markRunningListDirty(c);
    if (c.owner_) c.owner_->scene().destroyedSinceFlush_ = true;
    if (c.awoken_) guarded(&c, "onDestroy", [&] { c.onDestroy(); });
    c.unregister();
}

void Lifecycle::destroyNow(GameObject& object) {
    if (object.destroyed_) return;
    // Must come before destroyed_ is set and the flag refreshed: the whole tree gets its onDisable
    // before any onDestroy that this call causes. The refresh then makes every descendant
    // inactive, so the calls for the children below skip this step.
    if (object.activeInHierarchy() && sceneLive(object)) deactivateTree(object);
    object.destroyed_ = true;
    object.refreshHierarchy();
    object.scene().destroyedSinceFlush_ = true;
    for (GameObject* child : childObjects(object)) destroyNow(*child);
    for (std::size_t i = 0; i < object.components_.size(); ++i) destroyNow(*object.components_[i]);
    object.transform_.detachFromParent();
    object.unregister();
}

GameObject& Lifecycle::cloneTree(const GameObject& source, Scene& scene, GameObject* parent,
                                 const std::function<void(GameObject&)>& place) {
    // Maps the serial of each copied object and component to the handle of its copy. If an object
    // with serial 7 is copied as one with serial 31, remap[7] holds the handle of 31.
    RefRemap remap;
    std::vector<Component*> copies;

    // Copy the tree without hooks; they run once every Ref points into the copy.
    auto copyTree = [&](auto& self, const GameObject& from, GameObject* to) -> GameObject& {
        auto made = std::make_unique<GameObject>(scene, from.name);
        GameObject& copy = *made;
        copy.tag = from.tag;
        copy.layer = from.layer;
        copy.activeSelf_ = from.activeSelf_;
        // A fresh transform has nothing cached and no watchers yet: plain copies will do.
        copy.transform_.localPosition_ = from.transform_.localPosition_;
        copy.transform_.localRotation_ = from.transform_.localRotation_;
        copy.transform_.localScale_ = from.transform_.localScale_;
        if (to) {
            copy.transform_.parent_ = &to->transform_;
            to->transform_.children_.push_back(&copy.transform_);
        }
        scene.adopt(std::move(made));
        remap[from.handle().serial] = copy.handle();
        for (auto& c : from.components_) {
            if (c->destroyed_) continue;
            auto cc = c->clone();
            cc->owner_ = &copy;
            remap[c->handle().serial] = cc->handle();
            copies.push_back(cc.get());
            copy.components_.push_back(std::move(cc));
        }
        for (Transform* child : from.transform_.children()) self(self, child->gameObject(), &copy);
        return copy;
    };
    GameObject& root = copyTree(copyTree, source, parent);
    // The copies were linked directly and still hold the default active flag, so the whole new
    // tree is computed here from the parent down.
    root.refreshHierarchy();
    // Waits until the whole tree is copied, since a component may refer to an object that is
    // copied after it.
    for (Component* c : copies) guarded(c, "remapRefs", [&] { c->remapRefs(remap); });
    // Placed before activation, so awake and onEnable already see the final pose.
    if (place) place(root);
    activateTree(root);
    return root;
}

}  // namespace platform
