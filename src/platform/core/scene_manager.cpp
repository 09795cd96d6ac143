/*
 * Keeps the list of buildable scenes and replaces the open one at a controlled point of the frame.
 * Load requests are only recorded; processPending() carries them out, the direct one first, then
 * the asynchronous ones. switchNow() opens at once, but only between frames. A scene is built
 * completely before the open one is unloaded, so a refused build leaves the current scene running.
 * Kept-alive trees move to persistent_, which outlasts the switches.
 */
#include "platform/core/scene_manager.hpp"

#include <algorithm>
#include <cassert>

#include "platform/base/log.hpp"

namespace platform {

SceneManager::SceneManager()
    : active_(std::make_unique<Scene>("", -1)),
      persistent_(std::make_unique<Scene>("(kept alive)", -1)) {
    // Both scenes start live, so components added before the first load get their hooks at once.
    active_->goLive();
    persistent_->goLive();
}

// Freeing a Scene runs no hooks; for onDisable and onDestroy, unloadAll() must come first.
SceneManager::~SceneManager() = default;

void SceneManager::registerScene(std::string name, SceneBuilder builder) {
    // The two vectors run in parallel, and the shared position is the build index: the first scene
    // registered is 0. Lookup by name takes the first match, and loading by index goes through the
    // name too, so names should be unique.
    names_.push_back(std::move(name));
    builders_.push_back(std::move(builder));
}

bool SceneManager::hasScene(std::string_view name) const {
    return buildIndexOf(name) >= 0;
}

int SceneManager::buildIndexOf(std::string_view name) const {
    auto it = std::find(names_.begin(), names_.end(), name);
    return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

std::string SceneManager::nameAt(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(names_.size())) return {};
    return names_[static_cast<std::size_t>(buildIndex)];
}

void SceneManager::loadScene(std::string_view name) {
    if (!hasScene(name)) {
        log::error("Core", "Scene '{}' is not in the build list; nothing loaded", name);
        return;
    }
    // One direct request is held at a time: asking for "A" and then "B" before the next switch
    // point opens only "B".
    pendingDirect_ = std::string(name);
}

void SceneManager::loadScene(int buildIndex) {
    std::string name = nameAt(buildIndex);
    if (name.empty()) {
        log::error("Core", "No scene at build position {}; nothing loaded", buildIndex);
        return;
    }
    loadScene(name);
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>(std::string(name));
    if (!hasScene(name)) {
        log::error("Core", "Scene '{}' is not in the build list; nothing loaded", name);
        // The caller gets an operation even for an unknown scene, already failed and done, so it
        // can be polled without a null check.
        op->failed_ = op->done_ = true;
        return op;
    }
    loading_.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int buildIndex) {
    std::string name = nameAt(buildIndex);
    if (name.empty()) {
        log::error("Core", "No scene at build position {}; nothing loaded", buildIndex);
        auto op = std::make_shared<AsyncOperation>("");
        op->failed_ = op->done_ = true;
        return op;
    }
    return loadSceneAsync(name);
}

// `name` must be in the build list, since an index of -1 would read outside builders_; callers
// check with hasScene(). When the builder throws a std::exception, the half-built scene is dropped
// without running a hook.
std::unique_ptr<Scene> SceneManager::build(const std::string& name) {
    const int index = buildIndexOf(name);
    auto scene = std::make_unique<Scene>(name, index);
    try {
        builders_[static_cast<std::size_t>(index)](*scene);
    } catch (const std::exception& e) {
        log::error("Core", "Scene '{}' refused: {}", name, e.what());
        return nullptr;
    }
    return scene;
}

void SceneManager::activate(std::unique_ptr<Scene> scene) {
    assert((!frameUnderWay_ || atSwitchPoint_) &&
           "the open scene changes only at frame step 2 or between frames");
    log::info("Core", "Scene '{}' loaded", scene->name());
    // The order matters: unload() leaves the kept-alive trees behind, they must move out before
    // the assignment frees the old scene, and goLive() runs with active_ already pointing at the
    // new one, so its hooks see the right scene.
    active_->unload();
    active_->moveKeptAliveTo(*persistent_);
    active_ = std::move(scene);
    active_->goLive();
    for (auto& listener : onSceneLoaded) listener(*active_);
}

bool SceneManager::switchNow(std::string_view name) {
    if (!hasScene(name)) {
        log::error("Core", "Scene '{}' is not in the build list; nothing loaded", name);
        return false;
    }
    // Hooks may be running in the old scene now, so the request is queued. False therefore also
    // covers a scene that will open later.
    if (frameUnderWay_) {
        log::error("Core",
                   "Scene '{}' asked to open at once during a frame; it opens at the next frame",
                   name);
        loadScene(name);
        return false;
    }
    return open(name);
}

bool SceneManager::open(std::string_view name) {
    auto scene = build(std::string(name));
    if (!scene) return false;
    activate(std::move(scene));
    return true;
}

void SceneManager::processPending() {
    atSwitchPoint_ = true;
    // Resets the flag on every way out, including an exception from a listener.
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{atSwitchPoint_};
    if (!pendingDirect_.empty()) {
        // The request is taken out before opening, so a load asked for by the new scene's hooks
        // stays pending for the next call.
        std::string name = std::move(pendingDirect_);
        pendingDirect_.clear();
        open(name);
    }
    // Loads advance one frame each; each activates when its frames are done and it may.
    auto loading = loading_;
    // The loop runs over a copy because hooks run by activate() may add to loading_; such a load
    // starts at the next call.
    for (auto& op : loading) {
        // A hook may have cancelled this load earlier in the same pass.
        if (op->done_) continue;
        if (op->framesLoaded_ == 0) {
            op->staged_ = build(op->sceneName_);
            if (!op->staged_) {
                op->failed_ = op->done_ = true;
                continue;
            }
        }
        // The whole build happens in the first step; further frames only pace the progress. With 4
        // frames it reads 0.225, 0.45, 0.675 and 0.9, then waits at 0.9 until activation is
        // allowed. The minimum of 1 prevents a division by zero.
        const int frames = std::max(1, asyncLoadFrames);
        op->framesLoaded_ = std::min(op->framesLoaded_ + 1, frames);
        op->progress_ = 0.9f * static_cast<float>(op->framesLoaded_) / static_cast<float>(frames);
        if (op->framesLoaded_ >= frames && op->allowSceneActivation) {
            activate(std::move(op->staged_));
            op->progress_ = 1.0f;
            op->done_ = true;
        }
    }
    std::erase_if(loading_, [](auto& op) { return op->done_; });
}

void SceneManager::cancelPendingLoads() {
    pendingDirect_.clear();
    // Callers may still hold these operations, so they are marked failed and done before the list
    // lets go.
    for (auto& op : loading_) {
        op->staged_.reset();  // built but never live: it goes without a hook
        op->failed_ = op->done_ = true;
    }
    loading_.clear();
}

void SceneManager::unloadAll() {
    assert(!frameUnderWay_ && "scenes are unloaded between frames");
    loading_.clear();
    pendingDirect_.clear();
    active_->unload();
    active_->moveKeptAliveTo(*persistent_);
    // Kept-alive objects survive unload(); at shutdown they go too.
    for (auto& o : persistent_->objects_) o->keepAlive_ = false;
    // With the flags cleared, the same unload path now runs the hooks of the kept-alive objects,
    // after those of the open scene.
    persistent_->unload();
}

}  // namespace platform
