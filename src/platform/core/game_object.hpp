#pragma once
// GameObject: name, tag, layer, active flag, transform and components. Objects belong to a scene
// and go with it; an object is active in the hierarchy only when it and all its parents are.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/core/tracked.hpp"
#include "platform/core/transform.hpp"

namespace platform {

class Scene;

class GameObject : public Object {
  public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;

    std::string name;
    /// Tracked: a scene remembers what its tag lookups found until something changes.
    Tracked<std::string> tag = std::string("Untagged");
    /// 0 to 31. Tracked: the physics world keeps each collider's layer.
    Tracked<int> layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return activeSelf_; }
    /// Cached: it is asked for every component in every pass of every frame.
    bool activeInHierarchy() const { return hierarchyActive_; }
    /// Showing runs awake (the first time) and onEnable on the components of every object that
    /// becomes active in the hierarchy; hiding runs onDisable and stops their sequences.
    void setActive(bool active);

    /// Adds a component; on an active object of a running scene its awake and onEnable run now.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }
    /// This object's component of that class, added first if it has none (an object keeps at most
    /// one rigid body, say, however often something asks for one).
    template <class T>
    T& getOrAddComponent() {
        if (T* t = getComponent<T>()) return *t;
        return addComponent<T>();
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> found;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) found.push_back(t);
        return found;
    }
    /// This object's component or the first one found depth-first among its children.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (T* t = getComponent<T>()) return t;
        for (Transform* child : transform_.children()) {
            GameObject& c = child->gameObject();
            if (!includeInactive && !c.activeSelf()) continue;
            if (T* t = c.getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Keeps this (root) object and its children when the next scene loads.
    void keepAlive();
    bool keptAlive() const { return keepAlive_; }
    bool destroyed() const { return destroyed_; }

  private:
    friend class Lifecycle;
    friend class Scene;
    friend class SceneManager;
    friend class Transform;
    void attach(std::unique_ptr<Component> component);
    /// Recomputes the cached hierarchy flag of this object and its children.
    void refreshHierarchy();

    Scene* scene_;
    Transform transform_;
    bool activeSelf_ = true;
    bool hierarchyActive_ = true;
    bool keepAlive_ = false;
    bool destroyed_ = false;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace platform
