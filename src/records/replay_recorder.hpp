#pragma once
// ReplayRecorder: keeps the replay of the open riding scene's run as it is ridden. It goes
// between the bike and its input (RideInputTap) and notes each frame's game time and steps, what
// the bike read in each frame and step, a hash of the bike's state every 25 steps, the steps at
// which the checkpoints were reached, and every second step the poses of the bike's parts (for
// the ghost). It starts the engine's random source afresh from a seed of its own and writes
// that into the replay, so that the playback draws the same numbers.
//
// While a replay plays back it stays out of the way: the player reads the bike then.

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "records/replay.hpp"
#include "records/ride_state.hpp"
#include "riding/ride_input.hpp"

namespace game {

class ReplayRecorder : public platform::Behaviour<ReplayRecorder>, public RideInputTap {
  public:
    /// Filled by the builder: the riding scene and a fingerprint of the data it rides on.
    std::string scene;
    std::uint64_t dataFingerprint = 0;
    /// Filled by the course's builder: the course level ridden, whether the run still stands
    /// frozen behind the objective panel, and how a playback gives that panel its OK (in the
    /// tape frame in which the rider gave it).
    int level = 0;
    std::function<bool()> heldByObjective;
    std::function<void()> answerObjective;
    /// The checkpoints along the way, the ones a split is noted at; reaching one above them (a
    /// course's secret checkpoint, off the way) notes none.
    int checkpointsAlongTheWay = std::numeric_limits<int>::max();

    void awake() override;
    void update() override;
    void lateUpdate() override;
    void onDestroy() override;

    void frame(FrameRideInput& input) override;
    void step(StepRideInput& input) override;

    /// True from the scene's first frame until finish(); false during a playback.
    bool recording() const { return recording_; }
    /// The steps in which the bike has read its rider so far: the run's clock for a ghost.
    std::uint32_t steps() const { return static_cast<std::uint32_t>(replay_.steps.size()); }
    /// The steps at which checkpoints 1, 2, ... were reached in this run.
    const std::vector<std::uint32_t>& splits() const { return replay_.splits; }

    /// Ends the recording with the run's ending and riding time (in hundredths; 0 unless it
    /// finished from the start) and hands over the replay. The bike's poses go with it only
    /// when `withGhost` (they are the bulk of a file). `atSceneEnd`: the scene is going, and
    /// its bodies with it; the replay ends on the state of the last frame. Nothing more is
    /// recorded after it.
    Replay finish(const std::string& ending, int ridingHundredths, bool withGhost,
                  bool atSceneEnd = false);

  private:
    void noteFrame();
    void closeFrame();
    void resolveBike();
    void noteSplits();
    void noteObjective();

    Replay replay_;
    bool recording_ = false;
    std::uint64_t lastFrame_ = 0;
    int lastCheckPoint_ = 0;
    BodyRefs bodies_;             // the ridden bike's, taken at its first step
    std::uint64_t lastHash_ = 0;  // the bike's state at the end of the last frame, once it ended
    bool haveLastHash_ = false;
    bool sawObjective_ = false;  // the run has stood behind its objective panel
};

}  // namespace game
