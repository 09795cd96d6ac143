#pragma once
// One headless ride of a level file, for the level tools (check, plan): a fresh engine whose
// store keeps everything in memory, the game's scenes with the file's own riding scene among
// them, the first bike, the level's start, and the devices' event stream the window and input
// files feed. A frame is run with the riding keys held (the planner) or with the due events of
// an input file (a proof), exactly as the game runs it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/input_script.hpp"
#include "platform/backend/device_input.hpp"
#include "platform/core/engine.hpp"
#include "riding/autopilot_policy.hpp"

namespace game {

/// A key of the riding keys going down or up before a frame of the level (0: its first).
struct KeyEvent {
    int frame = 0;
    std::uint8_t key = 0;  // see keyName
    bool down = false;
};

/// The name of riding key `key` in input files: "up", "down", "left", "right", "q".
const char* keyName(std::uint8_t key);

/// How a ride stands after a frame.
enum class RideState { Riding, Finished, Crashed, Over };

class LevelSession {
  public:
    /// The level of `file` at its start, on the first bike, before its first frame. Throws
    /// platform::SceneDataError when the file is refused.
    explicit LevelSession(const std::filesystem::path& file);
    ~LevelSession();
    LevelSession(const LevelSession&) = delete;
    LevelSession& operator=(const LevelSession&) = delete;

    platform::Engine& engine() { return *engine_; }
    /// Frames the level has run.
    int frame() const;
    /// One frame with `keys` held; the key changes are kept in events().
    void step(const RidingKeys& keys);
    /// One frame with the due events of `script` (times from the level's first frame).
    void step(InputScript& script);
    /// Frames with nothing held until the level has run `frames`.
    void idleUntil(int frames);
    const std::vector<KeyEvent>& events() const { return events_; }
    /// The riding keys held now.
    const RidingKeys& held() const { return held_; }

    RideState state() const;
    /// The frame the finish was reached on (0: not yet).
    int finishFrame() const { return finishFrame_; }
    /// What the rider sees of his bike (zero when the level has none riding).
    RideView view() const;
    float timeLimit() const { return timeLimit_; }

  private:
    void afterFrame();

    /// A new empty folder of the session's own for its store's path, removed with the session
    /// (after its engine).
    struct Folder {
        Folder();
        ~Folder();
        Folder(const Folder&) = delete;
        Folder& operator=(const Folder&) = delete;
        std::filesystem::path path;
    };

    Folder folder_;
    std::unique_ptr<platform::Engine> engine_;
    std::unique_ptr<platform::backend::DeviceInput> devices_;
    std::string scene_;
    float timeLimit_ = 0.0f;
    RidingKeys held_;
    InputScript keys_;  // the riding keys' changes, as the proof will give them
    std::vector<KeyEvent> events_;
    int finishFrame_ = 0;
};

/// The seconds an input file gives a key the rider changed after `frame` frames ("12.3168"): a
/// moment just into the next frame, so that it acts from the first step that ends after
/// `frame` frames, whatever frames the file is later played in.
std::string frameTime(int frame);

}  // namespace game
