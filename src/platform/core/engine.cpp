#include "platform/core/engine.hpp"

#include <cassert>

#include "platform/base/log.hpp"
#include "platform/core/fault_boundary.hpp"
#include "platform/core/lifecycle.hpp"
#include "platform/input/input.hpp"
#include "platform/store/progress_store.hpp"

namespace platform {

namespace {
Engine* current = nullptr;
}

Engine& engine() {
    assert(current && "no engine exists");
    return *current;
}

bool Engine::exists() {
    return current != nullptr;
}

Engine::Engine(EngineConfig config)
    : store_(std::make_unique<ProgressStore>(
          config.storePath.empty() ? ProgressStore::defaultPath() : config.storePath,
          config.saveProgress ? StoreAccess::ReadWrite : StoreAccess::ReadOnly)),
      input_(std::make_unique<Input>()),
      audio_(std::move(config.audio)),
      ads_(std::move(config.ads)),
      services_(std::move(config.services)) {
    assert(!current && "only one engine at a time");
    assert(audio_ && "the app wires the engine with a sound device (EngineConfig::audio)");
    assert(ads_ && "the app wires the engine with an ads SDK (EngineConfig::ads)");
    random_.reseed(config.seed);
    current = this;
}

Engine::~Engine() {
    scenes_.unloadAll();
    current = nullptr;
}

void Engine::setAudioDevice(std::unique_ptr<FrameAudio> device) {
    assert(device && "a sound device to replace the current one");
    audio_ = std::move(device);
    audio_->setPaused(gamePaused_);
}
void Engine::setAds(std::unique_ptr<FrameAds> ads) {
    assert(ads && "an ads SDK to replace the current one");
    ads_ = std::move(ads);
}

// One frame, in this order (written down here once; each step is one block of frame() below):
//   1. time: the frame's real delta is taken (a stall counts 1/3 s at most); the ads SDK and the
//      other outside services catch up and, while a full-screen ad (or a service's own screen)
//      is up, hold the game (game time stands, input reads idle, sound is paused); while a
//      native dialog is up, input reads idle (the game runs on); service events are delivered;
//      notices age, and a store or a log file that cannot save says so on screen
//   2. the open scene changes here and nowhere else: a pending direct load switches,
//      asynchronous loads advance (and one that is ready switches). From here to the end of the
//      frame the open scene stays put: switchNow asked for during a frame becomes a direct load.
//      A scene on its first frame takes its fixed steps afresh, as at launch
//   3. the walk over the frame's stretch of time, in the order things happen in it: the
//      player's input events at their moments, timed sequences as their game time comes, and a
//      fixed step each time game time reaches one (start for components not started yet,
//      fixedUpdate on all, then the scene's systems: physics, one step, then trigger and
//      collision events). So an input event acts from the first step that ends at or after it,
//      and a wait started by a step's event ends before the same step whatever the frame's
//      length. Then the frame's touches and key edges close
//   4. start for components not started yet, then update
//   5. sequences waiting on the next frame or a load resume
//   6. lateUpdate (the follow cameras)
//   7. sound follows its sources (positions, pitch, volume); the scene and widgets are drawn,
//      then onGui
//   8. sequences waiting for the end of the frame resume; objects destroyed this frame go;
//      store changes that wait for another program's lock are tried again (without waiting)
void Engine::frame(double realDelta) {
    const SceneManager::FrameHold hold(scenes_);

    time_.beginFrame(realDelta);
    ads_->update(time_.unscaledTime());
    if (services_) services_->update(time_.unscaledTime());
    holdGame(ads_->fullScreenAdUp() ? "a full-screen ad"
             : services_            ? services_->holdingScreen()
                                    : nullptr);
    input_->setUnderDialog(services_ && services_->dialogUp());
    time_.openFrame(gamePaused_);
    serviceEvents_.deliver();
    app_.ageNotices(realDelta);
    if (auto notice = store_->takeNotice()) app_.notify(std::move(*notice), kStoreNoticeSeconds);
    if (auto failure = log::takeFileFailure())
        app_.notSaved("The log", *failure, "a bug report will lack this session's lines");

    scenes_.processPending();
    Scene& scene = scenes_.active();
    if (scene.framesRun() == 0) time_.restartFixedSteps();

    walkFrame(scene);
    if (frameInput_) frameInput_->endFrame();
    input_->beginFrame();

    startPending();
    forEachActive(kUpdateHook);

    sequences_.resumeFramePass();

    forEachActive(kLateUpdateHook);

    audio_->update();
    if (renderer_) renderer_->draw();
    forEachActive(kOnGuiHook);

    sequences_.resumeEndOfFramePass();
    destroyDue();
    scene.flushDestroyed();
    scenes_.persistent().flushDestroyed();
    store_->retryPending();
    scene.framesRun_++;
    assert(&scene == &scenes_.active() && "the open scene changed after frame step 2");
}

void Engine::walkFrame(Scene& scene) {
    startPending();
    if (frameInput_) frameInput_->beginFrame(time_.frameStart_, time_.frameEnd());
    const double end = time_.frameEnd() + Time::kTolerance;
    while (true) {
        // What comes next on the frame's stretch. At one moment: input first, then sequences,
        // then objects whose delayed destruction is due, then the step (a step sees all that
        // happened up to its end).
        const double stepAt = time_.nextStepGameTime();
        const std::optional<double> due = sequences_.nextDueTime();
        const std::optional<double> doomed = nextDelayedDestroy();
        const bool sequenceNext = due && *due <= stepAt + Time::kTolerance &&
                                  (!doomed || *due <= *doomed + Time::kTolerance);
        const bool destroyNext = !sequenceNext && doomed && *doomed <= stepAt + Time::kTolerance;
        const double gameNext = sequenceNext ? *due : destroyNext ? *doomed : stepAt;
        const double gameMoment =
            gameNext == Time::kNever ? Time::kNever : time_.momentOf(gameNext);
        const std::optional<double> event =
            frameInput_ ? frameInput_->nextEventTime() : std::nullopt;
        if (event && *event <= end && *event <= gameMoment + Time::kTolerance) {
            const double at = std::max(*event, time_.walk_);
            time_.advanceTo(at);
            frameInput_->playUntil(at);
            continue;
        }
        if (gameMoment > end) break;
        if (sequenceNext) {
            time_.advanceToGameTime(*due);
            sequences_.resumeDue();
        } else if (destroyNext) {
            time_.advanceToGameTime(*doomed);
            destroyDelayed();
        } else {
            time_.takeStep();
            fixedStep(scene);
        }
    }
    time_.closeFrame();
}

void Engine::fixedStep(Scene& scene) {
    startPending();
    time_.inFixedStep_ = true;
    forEachActive(kFixedUpdateHook);
    for (std::size_t k = 0; k < scene.systems().size(); ++k)
        scene.systems()[k]->fixedStep(Time::kFixedDeltaTime);
    time_.inFixedStep_ = false;
    // What the step destroyed (a prop smashed, a pickup taken) is gone before the next step,
    // however the frames fall: the bike never meets it again in the same frame.
    destroyQueued();
}

void Engine::holdGame(const char* holder) {
    // As a phone pauses an app behind another activity; timeScale stays the game's own.
    const bool held = holder != nullptr;
    if (held == gamePaused_) return;
    gamePaused_ = held;
    input_->setIdle(held);
    audio_->setPaused(held);
    if (held) {
        heldBy_ = holder;
        log::info("Core", "Game held behind {}", heldBy_);
    } else {
        log::info("Core", "Game resumed after {}", heldBy_);
    }
}

void Engine::runFrames(int count) {
    for (int i = 0; i < count; ++i) frame(kHeadlessFrame);
}

void Engine::runSeconds(double seconds) {
    runFrames(static_cast<int>(seconds / kHeadlessFrame + 0.5));
}

void Engine::forEachActive(FrameHook hook) {
    forEachActiveIn(scenes_.persistent(), hook);
    forEachActiveIn(scenes_.active(), hook);
}

void Engine::forEachActiveIn(Scene& scene, FrameHook hook) {
    struct Pass {
        std::string_view name;
        void (Component::*fn)();
    };
    static constexpr Pass kPasses[kFrameHookCount] = {
        {"fixedUpdate", &Component::fixedUpdate},
        {"update", &Component::update},
        {"lateUpdate", &Component::lateUpdate},
        {"onGui", &Component::onGui},
    };
    // Plain variables, not a structured binding: the lambda below captures them, which clang 14
    // (the browser build's) refuses for bindings.
    const std::string_view name = kPasses[hook].name;
    void (Component::*const fn)() = kPasses[hook].fn;
    // The scene's list of running components, taken as it stands when the pass begins: what a
    // hook enables waits for the next pass; what it disables or destroys is skipped. The scene
    // itself stays for the whole frame (see frame).
    const std::vector<Component*>& running = scene.running(hook);
    const std::size_t count = running.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = running[i];
        if (!c->isActiveAndEnabled() || !c->started_) continue;
        guarded(c, name, [&] { (c->*fn)(); });
    }
}

void Engine::startPending() {
    // Most frames nothing new was enabled: skip the walk.
    if (!startsPending_) return;
    startsPending_ = false;
    for (Scene* scene : {&scenes_.persistent(), &scenes_.active()}) {
        const auto& objects = scene->objects();
        for (std::size_t i = 0; i < objects.size(); ++i) {
            GameObject& o = *objects[i];
            if (!o.activeInHierarchy()) continue;
            for (std::size_t j = 0; j < o.components().size(); ++j)
                Lifecycle::startIfNeeded(*o.components()[j]);
        }
    }
}

void Engine::destroyDue() {
    destroyQueued();
    destroyDelayed();
}

void Engine::destroyQueued() {
    auto now = std::move(destroyAtEndOfFrame_);
    destroyAtEndOfFrame_.clear();
    for (Handle h : now) {
        Object* o = resolveHandle(h);
        if (auto* g = dynamic_cast<GameObject*>(o))
            Lifecycle::destroyNow(*g);
        else if (auto* c = dynamic_cast<Component*>(o))
            Lifecycle::destroyNow(*c);
    }
}

std::optional<double> Engine::nextDelayedDestroy() const {
    std::optional<double> next;
    for (const Timed& d : destroyLater_)
        if (!next || d.at < *next) next = d.at;
    return next;
}

void Engine::destroyDelayed() {
    const double t = time_.time();
    std::vector<Timed> later;
    std::vector<Handle> due;
    for (const Timed& d : destroyLater_) {
        if (d.at > t)
            later.push_back(d);
        else
            due.push_back(d.object);
    }
    destroyLater_ = std::move(later);
    for (Handle h : due)
        if (auto* g = dynamic_cast<GameObject*>(resolveHandle(h))) Lifecycle::destroyNow(*g);
}

GameObject* Engine::find(std::string_view name) {
    if (GameObject* g = scenes_.active().find(name)) return g;
    return scenes_.persistent().find(name);
}

GameObject* Engine::findWithTag(std::string_view tag) {
    if (GameObject* g = scenes_.active().findWithTag(tag)) return g;
    return scenes_.persistent().findWithTag(tag);
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) {
    auto found = scenes_.active().findAllWithTag(tag);
    auto kept = scenes_.persistent().findAllWithTag(tag);
    found.insert(found.end(), kept.begin(), kept.end());
    return found;
}

void Engine::destroy(GameObject& object, double delay) {
    if (delay > 0.0)
        destroyLater_.push_back({object.handle(), time_.time() + delay});
    else
        destroyAtEndOfFrame_.push_back(object.handle());
}

void Engine::destroy(Component& component) {
    destroyAtEndOfFrame_.push_back(component.handle());
}

void Engine::destroyImmediate(GameObject& object) {
    Lifecycle::destroyNow(object);
}

GameObject& Engine::instantiate(const GameObject& source, GameObject* parent) {
    // A root copy goes into the open scene, where the game is, at the template's world pose.
    Scene& scene = parent ? parent->scene() : scenes_.active();
    const glm::vec3 position = source.transform().position();
    const glm::quat rotation = source.transform().rotation();
    return Lifecycle::cloneTree(source, scene, parent, [&](GameObject& root) {
        if (parent) return;
        root.transform().setLocalPositionAndRotation(position, rotation);
    });
}

GameObject& Engine::instantiate(const GameObject& source, const glm::vec3& position,
                                const glm::quat& rotation) {
    return Lifecycle::cloneTree(source, scenes_.active(), nullptr, [&](GameObject& root) {
        root.transform().setLocalPositionAndRotation(position, rotation);
    });
}

int Engine::sendMessage(const std::string& objectName, const std::string& operation,
                        const std::string& text) {
    GameObject* target = find(objectName);
    if (!target) {
        log::error("Core", "sendMessage: no object '{}' for '{}'", objectName, operation);
        return 0;
    }
    int reached = 0;
    for (std::size_t i = 0; i < target->components().size(); ++i) {
        Component* c = target->components()[i].get();
        // A handler that throws was still reached: its fault is the one error logged, not a
        // second "has no operation" line as well.
        bool found = false;
        const bool ok = guarded(c, operation, [&] { found = c->receiveMessage(operation, text); });
        if (found || !ok) ++reached;
    }
    if (reached == 0)
        log::error("Core", "sendMessage: '{}' has no operation '{}'", objectName, operation);
    return reached;
}

}  // namespace platform
