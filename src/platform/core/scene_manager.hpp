#pragma once
// Scenes and the build list, and the four ways to load one: directly (the switch happens before
// the next frame's physics), asynchronously with progress and an activation flag, or after a
// wait (a Sequence with co_await wait(n) first). An unknown name is logged and changes nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/errors.hpp"
#include "platform/core/scene.hpp"

namespace platform {

/// Fills a new scene with its objects. Throws SceneDataError (or any exception) to refuse it.
using SceneBuilder = std::function<void(Scene&)>;

class AsyncOperation {
  public:
    explicit AsyncOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}
    const std::string& sceneName() const { return sceneName_; }
    /// 0 to 0.9 while loading, 1 once the scene is active.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    /// True when the load was refused (unknown scene, bad data); isDone is then true as well.
    bool failed() const { return failed_; }
    /// While false, the load stops at 0.9 and the scene does not switch.
    bool allowSceneActivation = true;

  private:
    friend class SceneManager;
    std::string sceneName_;
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
    int framesLoaded_ = 0;
    std::unique_ptr<Scene> staged_;
};

class SceneManager {
  public:
    SceneManager();
    ~SceneManager();

    /// Adds a scene at the end of the build list.
    void registerScene(std::string name, SceneBuilder builder);
    bool hasScene(std::string_view name) const;
    int buildIndexOf(std::string_view name) const;  // -1 when unknown
    const std::vector<std::string>& buildList() const { return names_; }

    /// Switches before the next frame's physics; the rest of this frame runs in the old scene.
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    /// Starts a load whose progress rises over several frames. Never null: an unknown scene gives
    /// an operation that is already done and failed.
    std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex);

    Scene& active() { return *active_; }
    const Scene& active() const { return *active_; }
    /// Where kept-alive objects live.
    Scene& persistent() { return *persistent_; }
    const std::string& activeName() const { return active_->name(); }
    /// How many times the open scene has been replaced (to notice a switch from inside a pass).
    std::uint64_t switchCount() const { return switchCount_; }
    int activeBuildIndex() const { return active_->buildIndex(); }

    /// Called after each switch, once the new scene's objects are awake (the autopilot, tools).
    std::vector<std::function<void(Scene&)>> onSceneLoaded;

    /// Frames an asynchronous load takes before it can activate (at least 1).
    int asyncLoadFrames = 3;

    /// Frame step 2: a pending switch happens; asynchronous loads advance.
    void processPending();
    /// Builds and switches to a scene at once (start-up and tests).
    bool switchNow(std::string_view name);
    /// Unloads everything, the kept-alive objects too (engine shutdown).
    void unloadAll();

  private:
    std::unique_ptr<Scene> build(const std::string& name);
    void activate(std::unique_ptr<Scene> scene);
    std::string nameAt(int buildIndex) const;

    std::vector<std::string> names_;
    std::vector<SceneBuilder> builders_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::string pendingDirect_;
    std::uint64_t switchCount_ = 0;
    std::vector<std::shared_ptr<AsyncOperation>> loading_;
};

}  // namespace platform
