/*
 * Keeps a scene's objects in the order they were adopted and carries them from waking to freeing.
 * goLive wakes the root trees, running serves the frame passes from cached lists, and destroyed
 * objects stay in place until flushDestroyed removes them. The hook lists are rebuilt when
 * runningChanged_ is set; tag lookups hold only while structure_ and trackedEdits() stay the same.
 * Objects are held by unique_ptr, so references to them survive growth of the list.
 */
#include "platform/core/scene.hpp"

#include <algorithm>
#include <cassert>

#include "platform/core/lifecycle.hpp"

namespace platform {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // A scene that never ran (a refused or superseded load) has no hooks to run; one that ran
    // has been unloaded by the scene manager first.
    for (auto& o : objects_) {
        // All handles are given up before any object is freed, so a destructor that follows a Ref
        // to another object here finds it empty.
        for (auto& c : o->components_) c->unregister();
        o->unregister();
    }
    // Children link to parents: drop links before freeing in arbitrary order.
    for (auto& o : objects_) {
        o->transform_.parent_ = nullptr;
        o->transform_.children_.clear();
    }
    objects_.clear();
    systems_.clear();
}

// A parent's scene wins over this one, so a child is always stored beside its parent. The object
// is linked before it is adopted.
GameObject& Scene::createObject(std::string objectName, GameObject* parent) {
    auto object =
        std::make_unique<GameObject>(parent ? parent->scene() : *this, std::move(objectName));
    GameObject& ref = *object;
    if (parent) ref.transform().setParent(&parent->transform(), false);
    ref.scene().adopt(std::move(object));
    return ref;
}

void Scene::adopt(std::unique_ptr<GameObject> object) {
    assert(&object->scene() == this && "an object is kept by the scene it belongs to");
    objects_.push_back(std::move(object));
    noteStructureChanged();
}

GameObject* Scene::find(std::string_view objectName) const {
    for (auto& o : objects_)
        if (o->name == objectName && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* Scene::findIncludingInactive(std::string_view objectName) const {
    for (auto& o : objects_)
        if (o->name == objectName && !o->destroyed()) return o.get();
    return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    TagLookup& lookup = tagLookups_[std::string(tag)];
    // A new entry has structure 0 and must not pass for a remembered miss. A real miss is
    // remembered too, as an empty handle. For example, a lookup made at structure 5 is reused
    // until adopt raises the counter to 6.
    if (lookup.structure == structure_ && lookup.edits == trackedEdits() && lookup.structure != 0)
        return static_cast<GameObject*>(resolveHandle(lookup.found));
    lookup = {structure_, trackedEdits(), {}};
    for (auto& o : objects_)
        if (o->tag.get() == tag && o->activeInHierarchy()) {
            lookup.found = o->handle();
            return o.get();
        }
    return nullptr;
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (auto& o : objects_)
        if (o->tag.get() == tag && o->activeInHierarchy()) found.push_back(o.get());
    return found;
}

// One rebuild fills the lists of all hooks, so the other passes reuse it until the flag is set
// again. The returned reference is to the stored list, which a later rebuild clears and refills.
const std::vector<Component*>& Scene::running(FrameHook hook) {
    assert(hook >= 0 && hook < kFrameHookCount && "one of the frame passes");
    if (!runningChanged_) return running_[hook];
    runningChanged_ = false;
    for (auto& list : running_) list.clear();
    for (auto& o : objects_) {
        if (!o->activeInHierarchy()) continue;
        for (auto& c : o->components_) {
            if (!c->started_ || !c->isActiveAndEnabled()) continue;
            for (int h = 0; h < kFrameHookCount; ++h)
                if (c->hasFrameHook(static_cast<FrameHook>(h))) running_[h].push_back(c.get());
        }
    }
    return running_[hook];
}

// Clears the queued mark on objects that still exist; handles of destroyed ones are passed on as
// they are.
void Scene::takeMovedObjects(std::vector<Handle>& into) {
    for (const Handle& h : moved_)
        if (auto* o = static_cast<GameObject*>(resolveHandle(h))) o->transform_.queued_ = false;
    into.insert(into.end(), moved_.begin(), moved_.end());
    moved_.clear();
}

void Scene::goLive() {
    live_ = true;
    // Hooks may create objects while this runs. The count is taken first so the loop leaves
    // newcomers alone, and indexing survives a reallocation that would break iterators.
    const std::size_t count = objects_.size();
    for (std::size_t i = 0; i < count && i < objects_.size(); ++i) {
        GameObject& o = *objects_[i];
        if (!o.transform().parent() && !o.destroyed()) Lifecycle::activateTree(o);
    }
}

void Scene::unload() {
    const std::size_t count = objects_.size();
    for (std::size_t i = 0; i < count && i < objects_.size(); ++i) {
        GameObject& o = *objects_[i];
        // Only roots are destroyed directly, and kept-alive roots are passed over. The flush
        // afterwards frees everything marked.
        if (!o.transform().parent() && !o.keptAlive()) Lifecycle::destroyNow(o);
    }
    flushDestroyed();
}

void Scene::flushDestroyed() {
    if (!destroyedSinceFlush_) return;
    destroyedSinceFlush_ = false;
    // The cached lists hold raw component pointers, some of which are freed just below, so they
    // must be rebuilt before their next use.
    runningChanged_ = true;
    for (auto& o : objects_) {
        auto& cs = o->components_;
        cs.erase(std::remove_if(cs.begin(), cs.end(), [](auto& c) { return c->destroyed_; }),
                 cs.end());
    }
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroyed(); }),
        objects_.end());
}

void Scene::moveKeptAliveTo(Scene& target) {
    assert(&target != this && "kept-alive objects move to another scene");
    // Roots are gathered first because moving a tree erases from objects_, which would upset a
    // loop over it. Each tree is then listed parent before children, and arrives in the target in
    // that order.
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (o->keptAlive() && !o->transform().parent() && !o->destroyed()) roots.push_back(o.get());
    for (GameObject* root : roots) {
        std::vector<GameObject*> tree;
        auto collect = [&](auto& self, GameObject& g) -> void {
            tree.push_back(&g);
            for (Transform* c : g.transform().children()) self(self, c->gameObject());
        };
        collect(collect, *root);
        for (GameObject* g : tree) {
            auto it = std::find_if(objects_.begin(), objects_.end(),
                                   [&](auto& p) { return p.get() == g; });
            assert(it != objects_.end() && "a kept-alive tree lies whole in the scene it leaves");
            // Must come before carry, whose systems expect the object to name its new scene
            // already.
            g->scene_ = &target;
            for (auto& system : systems_) system->carry(*g, target);
            // Its entry, if any, stays in this scene's queue: the new scene's watchers (if it
            // ever gets any) start from a clean slate.
            g->transform_.queued_ = false;
            runningChanged_ = target.runningChanged_ = true;
            noteStructureChanged();
            target.noteStructureChanged();
            target.objects_.push_back(std::move(*it));
            objects_.erase(it);
        }
    }
}

}  // namespace platform
