#include "records/replay_recorder.hpp"

#include <algorithm>

#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/keys.hpp"
#include "records/game_version.hpp"
#include "records/replay_player.hpp"
#include "records/ride_state.hpp"
#include "riding/motorcycle_controller.hpp"

namespace game {

using platform::engine;

void ReplayRecorder::awake() {
    if (ReplayPlayer* player = ReplayPlayer::current()) {
        player->sceneOpened(gameObject().scene(), answerObjective);  // the player rides this run
        return;
    }
    auto& store = engine().store();
    replay_.gameVersion = kGameVersion;
    replay_.scene = scene;
    replay_.dataFingerprint = dataFingerprint;
    replay_.vehicle = store.getInt(keys::kVehicle);
    replay_.checkPoint = store.getInt(keys::kCheckPoint);
    replay_.level = level;
    lastCheckPoint_ = std::clamp(replay_.checkPoint, 0, keys::kMaxCheckPoint);
    // A seed of the run's own, drawn from the source as it stands: the playback starts it there.
    replay_.seed = engine().random().next();
    engine().random().reseed(replay_.seed);
    recording_ = true;
    setRideInputTap(this);
}

void ReplayRecorder::onDestroy() {
    clearRideInputTap(this);
}

void ReplayRecorder::noteFrame() {
    const platform::Time& time = engine().time();
    if (!recording_ || (lastFrame_ == time.frameCount() && !replay_.frames.empty())) return;
    lastFrame_ = time.frameCount();
    replay_.frames.emplace_back();
}

void ReplayRecorder::closeFrame() {
    // The frame's game time and steps are known once its walk is over, before the updates.
    noteFrame();
    if (!recording_) return;
    const platform::Time& time = engine().time();
    if (replay_.frames.size() == 1) replay_.startTime = time.time();
    ReplayFrame& f = replay_.frames.back();
    f.gameDelta = time.frameGameDelta();
    f.fixedSteps = static_cast<std::uint8_t>(std::min(time.frameFixedSteps(), 255));
}

void ReplayRecorder::frame(FrameRideInput& input) {
    noteFrame();
    if (!recording_) return;
    ReplayFrame& f = replay_.frames.back();
    f.hasFrameInput = true;
    f.frameInput = input;
}

void ReplayRecorder::resolveBike() {
    if (!bodies_.empty()) return;
    if (Motorcycle_Controller* bike = Motorcycle_Controller::instance.get())
        bodies_ = bikeBodies(bike->gameObject());
    replay_.ghost.parts.clear();
    for (const auto& b : bodies_) replay_.ghost.parts.push_back(b->gameObject().name);
}

void ReplayRecorder::noteSplits() {
    // A split a checkpoint: the stored value (outside input) is bounded before it counts any.
    const int reached =
        std::clamp(engine().store().getInt(keys::kCheckPoint), 0, keys::kMaxCheckPoint);
    if (reached > checkpointsAlongTheWay) return;
    while (lastCheckPoint_ < reached) {
        ++lastCheckPoint_;
        replay_.splits.push_back(steps());
    }
}

void ReplayRecorder::step(StepRideInput& input) {
    noteFrame();
    if (!recording_) return;
    resolveBike();
    const std::uint32_t index = steps();
    // Before this step's input acts, as the player checks it.
    if (index % Replay::kStepsPerCheck == 0)
        replay_.checks.push_back({index, rideStateHash(bodies_)});
    if (index % replay_.ghost.stepsPerSample == 0) appendPoses(bodies_, replay_.ghost.poses);
    noteSplits();
    replay_.steps.push_back(input);
    ReplayFrame& f = replay_.frames.back();
    if (f.stepInputs < 255) ++f.stepInputs;
}

void ReplayRecorder::noteObjective() {
    if (!recording_ || !heldByObjective || replay_.okFrame >= 0) return;
    if (heldByObjective())
        sawObjective_ = true;
    else if (sawObjective_)
        replay_.okFrame = static_cast<int>(replay_.frames.size()) - 1;
}

void ReplayRecorder::update() {
    // Every frame is on the tape, those in which the bike reads nothing too (after the finish),
    // before the frame's sequences may end the run.
    closeFrame();
    noteObjective();
}

void ReplayRecorder::lateUpdate() {
    noteFrame();
    noteObjective();
    // Once the bike no longer reads its rider (the run has ended), the scene may go at any
    // frame, and its bodies with it: the state at the end of each frame is kept for the replay's
    // last word. While it rides this costs nothing.
    if (!recording_ || replay_.frames.back().hasFrameInput || bodies_.empty()) return;
    lastHash_ = rideStateHash(bodies_);
    haveLastHash_ = true;
}

Replay ReplayRecorder::finish(const std::string& ending, int ridingHundredths, bool withGhost,
                              bool atSceneEnd) {
    // A run that ends in the middle of a frame's walk (its ending's wait is over between two
    // steps) keeps that frame as far as it went: its playback ends on the same state.
    if (!atSceneEnd && recording_) closeFrame();
    recording_ = false;
    clearRideInputTap(this);
    replay_.ending = ending;
    replay_.ridingHundredths = ridingHundredths;
    resolveBike();
    replay_.finalHash = atSceneEnd && haveLastHash_ ? lastHash_ : rideStateHash(bodies_);
    Replay out = replay_;
    if (!withGhost) out.ghost.poses.clear();
    return out;
}

}  // namespace game
