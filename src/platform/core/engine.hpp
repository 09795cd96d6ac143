#pragma once
// The engine: owns time, scenes, sequences, the progress store, input and the service queue,
// holds the sound device and the ads SDK that the app passes in, and runs the frame. One engine
// exists at a time; engine() reaches it.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/application.hpp"
#include "platform/core/frame_devices.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/sequence_scheduler.hpp"
#include "platform/core/service_event_queue.hpp"
#include "platform/core/time.hpp"

namespace platform {

class ProgressStore;
class Input;

/// What draws the frame (the desktop renderer); headless has none.
class FrameRenderer {
  public:
    virtual ~FrameRenderer() = default;
    virtual void draw() = 0;
};

/// What the app wires the engine with. Both devices are required: the game passes the null
/// sound device (the desktop swaps in OpenAL once its window is up) and the local ads SDK;
/// tests pass what they want to watch. The other outside services may be left out (an engine
/// test needs none): whoever asks for one then finds none.
struct EngineConfig {
    std::filesystem::path storePath;  // empty: ProgressStore::defaultPath()
    /// False: the store reads what is at storePath and keeps every change in memory only, never
    /// making or touching a file (tools that run the game many times over, such as the level
    /// planner, whose forked runs must not share an open store file).
    bool saveProgress = true;
    std::unique_ptr<FrameAudio> audio;
    std::unique_ptr<FrameAds> ads;
    std::unique_ptr<FrameServices> services;
    /// Where the random source starts: the same seed, the same run.
    std::uint64_t seed = Random::kDefaultSeed;
};

class Engine {
  public:
    static constexpr double kHeadlessFrame = 1.0 / 60.0;
    /// How long the notice that progress cannot be saved stays on screen.
    static constexpr double kStoreNoticeSeconds = Application::kNotSavedSeconds;

    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// True while an engine exists.
    static bool exists();

    Time& time() { return time_; }
    /// The seeded random source every random choice of the game draws from.
    Random& random() { return random_; }
    SceneManager& scenes() { return scenes_; }
    SequenceScheduler& sequences() { return sequences_; }
    ProgressStore& store() { return *store_; }
    Application& app() { return app_; }
    Input& input() { return *input_; }
    /// The sound device; platform::audioDevice() reads it as the audio module's AudioDevice.
    FrameAudio& audio() { return *audio_; }
    /// Replaces the sound device (the desktop's OpenAL once a window is up); it starts paused
    /// when the game is held.
    void setAudioDevice(std::unique_ptr<FrameAudio> device);
    void setRenderer(FrameRenderer* renderer) { renderer_ = renderer; }
    /// Where the player's timed input comes from (the app's devices); null: none, and input
    /// fed straight into Input acts from the next frame's walk on. Not owned: it must outlive
    /// its use or be set back to null.
    void setFrameInput(FrameInput* input) { frameInput_ = input; }
    FrameInput* frameInput() const { return frameInput_; }
    ServiceEventQueue& serviceEvents() { return serviceEvents_; }
    /// The ads SDK; platform::adsSdk() reads it as the services module's AdsSdk.
    FrameAds& ads() { return *ads_; }
    void setAds(std::unique_ptr<FrameAds> ads);
    /// The other outside services; null when the engine was wired without them.
    /// platform::outsideServices() reads them as the services module's OutsideServices.
    FrameServices* services() { return services_.get(); }
    void setServices(std::unique_ptr<FrameServices> services) { services_ = std::move(services); }

    /// True while the game is held behind a full-screen ad (or a service's own screen): game time
    /// stands, input reads idle, sound is paused. The game's own timeScale is left alone.
    bool gamePaused() const { return gamePaused_; }

    /// A component was enabled that has not started yet: the next start pass has work.
    void noteStartPending() { startsPending_ = true; }

    /// Runs one frame of `realDelta` seconds (see the frame order in engine.cpp).
    void frame(double realDelta = kHeadlessFrame);
    /// Runs headless frames of 1/60 s.
    void runFrames(int count);
    void runSeconds(double seconds);

    // --- objects ---
    /// The first active object with that name in the open scene or among the kept-alive ones.
    GameObject* find(std::string_view name);
    GameObject* findWithTag(std::string_view tag);
    std::vector<GameObject*> findAllWithTag(std::string_view tag);
    /// Destroys at the end of this frame (of this fixed step, when asked for inside one), or
    /// after `delay` seconds of game time, at that moment of the frame's walk.
    void destroy(GameObject& object, double delay = 0.0);
    void destroy(Component& component);
    void destroyImmediate(GameObject& object);
    /// A copy of `source`'s tree, placed in `parent` (or at the root of the open scene).
    GameObject& instantiate(const GameObject& source, GameObject* parent = nullptr);
    GameObject& instantiate(const GameObject& source, const glm::vec3& position,
                            const glm::quat& rotation);
    /// Calls `operation` on every component of the active object named `objectName` that has
    /// it; returns how many did. Unknown objects and operations are logged.
    int sendMessage(const std::string& objectName, const std::string& operation,
                    const std::string& text = {});

  private:
    void walkFrame(Scene& scene);
    void fixedStep(Scene& scene);
    void forEachActive(FrameHook hook);
    void forEachActiveIn(Scene& scene, FrameHook hook);
    void startPending();
    void destroyDue();
    void destroyQueued();
    void destroyDelayed();
    /// The earliest game time an object's delayed destruction is due at, if any.
    std::optional<double> nextDelayedDestroy() const;
    /// Holds the game behind `holder` ("a full-screen ad", a service's screen), or lets it go
    /// on when null.
    void holdGame(const char* holder);

    Time time_;
    Random random_;
    Application app_;
    ServiceEventQueue serviceEvents_;
    SequenceScheduler sequences_;
    std::unique_ptr<ProgressStore> store_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<FrameAudio> audio_;
    std::unique_ptr<FrameAds> ads_;
    std::unique_ptr<FrameServices> services_;
    FrameRenderer* renderer_ = nullptr;
    FrameInput* frameInput_ = nullptr;
    bool startsPending_ = true;
    bool gamePaused_ = false;
    std::string heldBy_;   // what holds the game while gamePaused_
    SceneManager scenes_;  // last: scenes go first, while everything they use still exists
    struct Timed {
        Handle object;
        double at;
    };
    std::vector<Handle> destroyAtEndOfFrame_;
    std::vector<Timed> destroyLater_;
};

/// The engine that exists now.
Engine& engine();

}  // namespace platform
