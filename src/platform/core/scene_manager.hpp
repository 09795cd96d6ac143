#pragma once
// Scenes and the build list, and the four ways to load one: directly (the switch happens at the
// next frame's step 2), asynchronously with progress and an activation flag, or after a wait (a
// Sequence with co_await wait(n) first). An unknown name is logged and changes nothing.
//
// The open scene changes in one place only: processPending, the frame's step 2. While a frame runs
// (Engine::frame holds the scenes) nothing else may replace it, so every pass of the frame, the
// physics step and its event delivery walk a scene that stays put; switchNow is for start-up and
// tests, between frames.

#include <cassert>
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

    /// Switches at the next frame's step 2; the rest of this frame runs in the old scene.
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
    int activeBuildIndex() const { return active_->buildIndex(); }

    /// Called after each switch, once the new scene's objects are awake (the autopilot, tools).
    std::vector<std::function<void(Scene&)>> onSceneLoaded;

    /// Frames an asynchronous load takes before it can activate (at least 1).
    int asyncLoadFrames = 3;

    /// Frame step 2: a pending switch happens; asynchronous loads advance.
    void processPending();
    /// Builds and switches to a scene at once, between frames (start-up and tests). During a
    /// frame that would free the scene the frame is walking: it is logged as an error and loaded
    /// as a direct load instead (false).
    bool switchNow(std::string_view name);
    /// Forgets every load asked for and not done yet, direct or asynchronous (their operations
    /// report done and failed): a replay that ends on its run's last frame stays where it is.
    void cancelPendingLoads();
    /// Unloads everything, the kept-alive objects too (engine shutdown).
    void unloadAll();

    /// Held by Engine::frame for the whole frame: the open scene changes only at step 2.
    class FrameHold {
      public:
        explicit FrameHold(SceneManager& scenes) : scenes_(scenes) {
            assert(!scenes_.frameUnderWay_ && "frames do not nest");
            scenes_.frameUnderWay_ = true;
        }
        ~FrameHold() { scenes_.frameUnderWay_ = false; }
        FrameHold(const FrameHold&) = delete;
        FrameHold& operator=(const FrameHold&) = delete;

      private:
        SceneManager& scenes_;
    };

  private:
    std::unique_ptr<Scene> build(const std::string& name);
    /// Builds a scene of the build list and makes it the open one; false when it was refused.
    bool open(std::string_view name);
    void activate(std::unique_ptr<Scene> scene);
    std::string nameAt(int buildIndex) const;

    std::vector<std::string> names_;
    std::vector<SceneBuilder> builders_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::string pendingDirect_;
    bool frameUnderWay_ = false;
    bool atSwitchPoint_ = false;  // inside processPending
    std::vector<std::shared_ptr<AsyncOperation>> loading_;
};

}  // namespace platform
