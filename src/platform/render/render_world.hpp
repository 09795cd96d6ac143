#pragma once
// RenderWorld: what a scene has to draw. Every MeshRenderer, ParticleSystem, Camera and
// RenderSettings joins its scene's render world when it is enabled on an active object and
// leaves it when it is disabled, hidden or destroyed, as colliders join the physics world. The
// renderer reads these lists each frame instead of walking every object and asking each
// component what it is.
//
// Each list is kept in the order of the objects that carry the components (creation order) and,
// on one object, in the order the components were added: the order the scene's objects would be
// walked in. Entries are raw pointers that the components take out themselves before they go, so
// a list is only valid between frames and until the next hook runs.
//
// A kept-alive object that moves to another scene takes its entries with it (carry).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"

namespace platform {

class MeshRenderer;
class ParticleSystem;
class Camera;
class RenderSettings;

/// The enabled drawables of one kind, in object order (sorted again only after a change).
template <class T>
class DrawableList {
  public:
    /// In object order. Valid until the next join or leave.
    const std::vector<T*>& items();
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }

  private:
    friend class RenderWorld;
    struct Entry {
        std::uint64_t object, component;  // serials: their order is creation order
        T* item;
    };
    void join(T& item);
    void leave(T& item);
    /// Moves `object`'s entries to `into`.
    void carry(const GameObject& object, DrawableList& into);

    std::vector<Entry> entries_;
    std::vector<T*> sorted_;
    bool dirty_ = false;
};

class RenderWorld final : public SceneSystem {
  public:
    /// The render world of `scene`, made on first use; it lives as long as the scene.
    static RenderWorld& of(Scene& scene);
    /// The render world of `scene`, or nullptr when nothing in it was ever drawable.
    static RenderWorld* find(const Scene& scene);

    void fixedStep(float) override {}
    void carry(GameObject& object, Scene& to) override;

    DrawableList<MeshRenderer>& meshes() { return meshes_; }
    DrawableList<ParticleSystem>& particleSystems() { return particles_; }
    DrawableList<Camera>& cameras() { return cameras_; }
    DrawableList<RenderSettings>& settings() { return settings_; }

    void join(MeshRenderer& c) { meshes_.join(c); }
    void join(ParticleSystem& c) { particles_.join(c); }
    void join(Camera& c) { cameras_.join(c); }
    void join(RenderSettings& c) { settings_.join(c); }
    void leave(MeshRenderer& c) { meshes_.leave(c); }
    void leave(ParticleSystem& c) { particles_.leave(c); }
    void leave(Camera& c) { cameras_.leave(c); }
    void leave(RenderSettings& c) { settings_.leave(c); }

  private:
    DrawableList<MeshRenderer> meshes_;
    DrawableList<ParticleSystem> particles_;
    DrawableList<Camera> cameras_;
    DrawableList<RenderSettings> settings_;
};

/// Base of the drawable components: they join their scene's render world while they are active
/// and enabled.
template <class Derived>
class Drawable : public Behaviour<Derived> {
  public:
    void onEnable() override {
        RenderWorld::of(this->gameObject().scene()).join(static_cast<Derived&>(*this));
    }
    void onDisable() override {
        if (RenderWorld* w = RenderWorld::find(this->gameObject().scene()))
            w->leave(static_cast<Derived&>(*this));
    }

  private:
    template <class T>
    friend class DrawableList;
    std::size_t slot_ = kNoSlot;  // where the entry sits in its list; a copy has none
    static constexpr std::size_t kNoSlot = ~std::size_t{0};

  protected:
    Drawable() = default;
    Drawable(const Drawable& other) : Behaviour<Derived>(other) {}
};

}  // namespace platform
