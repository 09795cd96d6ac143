#pragma once
// A scene: the objects of one screen or level, built by its builder and destroyed with it.
// Systems (the physics world) belong to a scene and are stepped with it.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/game_object.hpp"

namespace platform {

/// A per-scene service stepped by the engine in each fixed step, after fixedUpdate.
class SceneSystem {
  public:
    virtual ~SceneSystem() = default;
    virtual void fixedStep(float dt) = 0;
    /// `object` moves from this scene to `to` (kept alive across a load; it already names `to`
    /// as its scene). A system whose entries should follow it moves them; by default they stay
    /// behind and go with this scene.
    virtual void carry(GameObject& /*object*/, Scene& /*to*/) {}
};

class Scene {
  public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    /// True once the scene runs: from then on new components get their hooks at once.
    bool live() const { return live_; }
    /// Frames this scene has completed as the open scene.
    std::uint64_t framesRun() const { return framesRun_; }

    /// A new active object, a root or a child of `parent` (which must be in this scene).
    GameObject& createObject(std::string name, GameObject* parent = nullptr);

    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    /// The first object active in the hierarchy with that name, or nullptr.
    GameObject* find(std::string_view name) const;
    /// The first object with that name, active or not.
    GameObject* findIncludingInactive(std::string_view name) const;
    /// The first object active in the hierarchy with that tag, or nullptr. What a tag's lookup
    /// found is kept until an object is made, shown, hidden, destroyed, moved between scenes or
    /// given a tag: a script asking every frame walks the scene once, not every frame.
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;

    /// The components that run the frame pass of `hook` (active, enabled, started, and their
    /// class overrides the hook), in object order; rebuilt only after something changed. Entries
    /// may have been destroyed since: check.
    const std::vector<Component*>& running(FrameHook hook);
    void markRunningChanged() { runningChanged_ = true; }
    /// Something changed that tag lookups could find differently.
    void noteStructureChanged() { ++structure_; }

    template <class S, class... Args>
    S& addSystem(Args&&... args) {
        systems_.push_back(std::make_unique<S>(std::forward<Args>(args)...));
        return static_cast<S&>(*systems_.back());
    }
    template <class S>
    S* system() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<S*>(s.get())) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<SceneSystem>>& systems() const { return systems_; }

    /// Objects whose watched Transforms moved since the queue was last taken (see Transform),
    /// each once, in the order they moved; appended to `into`. Handles may have gone since.
    void takeMovedObjects(std::vector<Handle>& into);

  private:
    friend class SceneManager;
    friend class Lifecycle;
    friend class Engine;

    void goLive();
    /// Runs onDisable/onDestroy on every object not kept alive and destroys it.
    void unload();
    /// Frees the objects destroyed this frame.
    void flushDestroyed();
    /// Moves the kept-alive root trees out of this scene into `target`.
    void moveKeptAliveTo(Scene& target);
    void adopt(std::unique_ptr<GameObject> object);
    friend class Transform;
    void noteMoved(GameObject& object) { moved_.push_back(object.handle()); }

    std::string name_;
    int buildIndex_;
    bool live_ = false;
    bool destroyedSinceFlush_ = false;  // nothing to flush most frames
    bool runningChanged_ = true;
    std::array<std::vector<Component*>, kFrameHookCount> running_;
    std::uint64_t framesRun_ = 0;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;
    std::vector<Handle> moved_;
    std::uint64_t structure_ = 0;
    struct TagLookup {
        std::uint64_t structure = 0, edits = 0;  // when it was found
        Handle found;                            // empty: none
    };
    mutable std::unordered_map<std::string, TagLookup> tagLookups_;
};

}  // namespace platform
