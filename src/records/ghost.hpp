#pragma once
// GhostRider: the best run of the level, ridden beside the player as a translucent bike and
// rider. Its parts are copies of the look of the bike it rode (no bodies, no colliders, no
// shadow), posed each frame from the best run's recorded poses at the same physics step of the
// run (the live run's steps: a course's time standing behind its objective panel does not
// count); at each checkpoint and at the finish the HUD shows the live gap to it for a few seconds
// ("-0.45" ahead, "+1.20" behind).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/widgets.hpp"
#include "records/replay.hpp"

namespace game {

class ReplayRecorder;

class GhostRider : public platform::Behaviour<GhostRider> {
  public:
    static constexpr float kAlpha = 0.35f;
    static constexpr double kGapSeconds = 3.0;

    /// The best run's poses and the steps at which it reached each checkpoint.
    PoseTrack track;
    std::vector<std::uint32_t> splits;
    int bestHundredths = 0;
    /// The bike whose look the ghost copies (the scene's vehicle of the best run).
    platform::Ref<platform::GameObject> look;
    /// The live run: its recorder (the steps it reached the checkpoints at) and its manager's
    /// riding time and first ending.
    platform::Ref<ReplayRecorder> live;
    std::function<double()> ridingTime;
    std::function<std::string()> firstEnding;
    /// Where the gap is shown.
    platform::Ref<platform::Text> gapText;

    void start() override;
    void fixedUpdate() override { ++steps_; }
    void update() override;

    /// The number of ghost parts built (for tests).
    std::size_t partCount() const { return parts_.size(); }
    /// The ghost's pose of part `i` at `step` of the run, between the recorded samples.
    PartPose poseAt(std::size_t part, double step) const;

  private:
    void buildPart(const std::string& name);
    void showGap(const std::string& what, double seconds);
    void followGaps();
    double runStep();

    std::vector<platform::Ref<platform::GameObject>> parts_;
    std::uint32_t steps_ = 0;     // physics steps since the ghost started
    std::uint32_t liveSeen_ = 0;  // the live run's steps, as last seen
    std::uint32_t stepsAtLive_ = 0;
    std::size_t splitsShown_ = 0;
    bool finishShown_ = false;
    double gapLeft_ = 0.0;
};

}  // namespace game
