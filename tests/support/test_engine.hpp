#pragma once
// The fixture every engine and game test builds on: a fresh engine with its own progress store
// in a temporary folder, a capture of the log, and helpers to step frames and press buttons.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"

namespace game {
struct Replay;
}

namespace testing_support {

/// A temporary folder, removed with everything in it when this goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

class EngineTest : public ::testing::Test {
  protected:
    EngineTest();
    ~EngineTest() override;

    platform::Engine& engine() { return *engine_; }
    platform::ProgressStore& store();
    /// Registers a scene built by `build` and switches to it at once.
    platform::Scene& openScene(const std::string& name,
                               std::function<void(platform::Scene&)> build);
    /// Registers the game's own scenes (splash, menu, levels, results).
    void registerGameScenes();
    /// Frames of 1/60 s.
    void frames(int count) { engine_->runFrames(count); }
    void seconds(double s) { engine_->runSeconds(s); }
    /// Clicks the button on the active object with that name; fails the test when there is none.
    void press(const std::string& objectName);
    /// The autopilot rides the open level or course until the results open, frames of `delta`,
    /// at most `limitFrames` of them; `eachFrame` runs after every frame while the ridden scene is
    /// still the open one.
    void rideToResults(int limitFrames, double delta = platform::Engine::kHeadlessFrame,
                       const std::function<void()>& eachFrame = {});
    /// Plays `replay` to its end frame by frame; why it stopped early ("" when it did not).
    std::string playReplayToEnd(game::Replay replay);
    /// A change that makes a good replay one this game must refuse, and what the refusal says.
    struct ReplayFault {
        const char* what;
        std::function<void(game::Replay&)> change;
        const char* says;
    };
    /// Each fault on a copy of `good`: the player refuses to start it, saying so, and nothing
    /// plays; `afterEach` checks more after each refusal.
    void expectEachRefused(const game::Replay& good, const std::vector<ReplayFault>& faults,
                           const std::function<void()>& afterEach = {});
    /// Closes and reopens the engine (a new launch), on the same store or on a fresh one.
    void relaunch(bool freshStore = false);

    TempDir dir_;
    platform::log::LogCapture log_;

  private:
    std::filesystem::path storePath_;
    std::unique_ptr<platform::Engine> engine_;
};

}  // namespace testing_support
