#include "platform/render/render_world.hpp"

#include <algorithm>
#include <cassert>

#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"

namespace platform {

template <class T>
const std::vector<T*>& DrawableList<T>::items() {
    if (!dirty_) return sorted_;
    // Joins and leaves come in bursts (a scene going live or unloading, a panel shown): the
    // order is made again once, when the renderer next reads the list.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return a.object != b.object ? a.object < b.object : a.component < b.component;
    });
    sorted_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        entries_[i].item->slot_ = i;
        sorted_.push_back(entries_[i].item);
    }
    dirty_ = false;
    return sorted_;
}

template <class T>
void DrawableList<T>::join(T& item) {
    if (item.slot_ != T::kNoSlot) return;  // in already
    item.slot_ = entries_.size();
    entries_.push_back({item.gameObject().handle().serial, item.handle().serial, &item});
    dirty_ = true;
}

template <class T>
void DrawableList<T>::leave(T& item) {
    const std::size_t slot = item.slot_;
    if (slot >= entries_.size() || entries_[slot].item != &item) return;  // not in this list
    // The last entry takes the free place; the order is made again on the next read.
    entries_[slot] = entries_.back();
    entries_[slot].item->slot_ = slot;
    entries_.pop_back();
    item.slot_ = T::kNoSlot;
    dirty_ = true;
}

template <class T>
void DrawableList<T>::carry(const GameObject& object, DrawableList& into) {
    std::vector<T*> moving;
    for (const Entry& e : entries_)
        if (&e.item->gameObject() == &object) moving.push_back(e.item);
    for (T* item : moving) {
        leave(*item);
        into.join(*item);
    }
}

template class DrawableList<MeshRenderer>;
template class DrawableList<ParticleSystem>;
template class DrawableList<Camera>;
template class DrawableList<RenderSettings>;

RenderWorld& RenderWorld::of(Scene& scene) {
    if (RenderWorld* w = scene.system<RenderWorld>()) return *w;
    return scene.addSystem<RenderWorld>();
}

RenderWorld* RenderWorld::find(const Scene& scene) {
    return scene.system<RenderWorld>();
}

void RenderWorld::carry(GameObject& object, Scene& to) {
    assert(&object.scene() == &to && "the object names its new scene before its entries move");
    RenderWorld& into = of(to);
    meshes_.carry(object, into.meshes_);
    particles_.carry(object, into.particles_);
    cameras_.carry(object, into.cameras_);
    settings_.carry(object, into.settings_);
}

}  // namespace platform
