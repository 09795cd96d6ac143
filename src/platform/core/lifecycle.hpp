#pragma once
// The one place where hooks are run when objects appear, show, hide and go. Everything here goes
// through the fault boundary.

#include <functional>

namespace platform {

class Component;
class GameObject;
class Transform;
class Scene;

class Lifecycle {
  public:
    /// `object` became active in the hierarchy: awake/onEnable for it and its active children.
    static void activateTree(GameObject& object);
    /// `object` stopped being active in the hierarchy: onDisable, sequences stopped.
    static void deactivateTree(GameObject& object);
    static void enable(Component& component);
    static void disable(Component& component);
    /// Runs start if it has not run and the component is active and enabled.
    static void startIfNeeded(Component& component);
    /// Destroys now: onDisable, onDestroy, Refs empty. Memory goes at the end of the frame.
    static void destroyNow(GameObject& object);
    static void destroyNow(Component& component);
    /// A copy of `source`'s tree in `scene`, under `parent` or as a root, with Refs inside the
    /// tree pointing into the copy. Hooks run for the copy once it is complete.
    /// `place` runs on the copy's root before any hook (to set its pose).
    static GameObject& cloneTree(const GameObject& source, Scene& scene, GameObject* parent,
                                 const std::function<void(GameObject&)>& place = {});
};

}  // namespace platform
