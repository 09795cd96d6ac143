#include "records/replay_player.hpp"

#include <fmt/format.h>

#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/keys.hpp"
#include "progress/scene_names.hpp"
#include "records/replay_hud.hpp"
#include "records/ride_data.hpp"
#include "riding/motorcycle_controller.hpp"

namespace game {

namespace {

std::unique_ptr<ReplayPlayer>& playing() {
    static std::unique_ptr<ReplayPlayer> player;
    return player;
}

/// Tape frames one app frame may play: a few for a fast playback, more when they take no game
/// time (a pause in the recording is skipped, not sat through).
constexpr int kMaxTimedFramesPerFrame = 8;
constexpr int kMaxFramesPerFrame = 64;

/// The level number of "Level<n>", or 0.
int levelNumberOf(const std::string& scene) {
    if (scene.rfind("Level", 0) != 0 || scene.size() == 5) return 0;
    int n = 0;
    for (char c : scene.substr(5)) {
        if (c < '0' || c > '9' || n > 1000) return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

void checkAgainstThisGame(platform::Engine& engine, const Replay& replay) {
    if (!engine.scenes().hasScene(replay.scene))
        throw ReplayError("this game has no scene '" + replay.scene + "' to play the replay in");
    const auto fingerprint = rideDataFingerprint(replay.scene);
    if (!fingerprint) throw ReplayError("'" + replay.scene + "' is not a scene to ride");
    if (*fingerprint != replay.dataFingerprint)
        throw ReplayError(replay.scene +
                          " or the bikes have changed since this replay was recorded: it would "
                          "not ride the same");
    if (replay.vehicle < 1 || replay.vehicle > keys::kVehicleCount)
        throw ReplayError(
            fmt::format("the replay rides bike {}, which this game does not have", replay.vehicle));
    if (replay.frames.empty()) throw ReplayError("the replay holds no ride");
    if (replay.scene == scenes::kGameplay && (replay.level < 1 || replay.level > keys::kLevelCount))
        throw ReplayError(fmt::format(
            "the replay rides course level {}, which this game does not have", replay.level));
    if (replay.okFrame >= static_cast<long long>(replay.frames.size()))
        throw ReplayError("the replay's OK on the objective comes after its last frame");
}

}  // namespace

ReplayPlayer& ReplayPlayer::start(platform::Engine& engine, Replay replay, Exit exit) {
    checkAgainstThisGame(engine, replay);
    abandon();
    playing() = std::make_unique<ReplayPlayer>(engine, std::move(replay), std::move(exit));
    return *playing();
}

ReplayPlayer* ReplayPlayer::current() {
    return playing().get();
}

void ReplayPlayer::abandon() {
    if (!playing()) return;
    std::unique_ptr<ReplayPlayer> player = std::move(playing());
    player->engine_.scenes().cancelPendingLoads();
}

ReplayPlayer::ReplayPlayer(platform::Engine& engine, Replay replay, Exit exit)
    : engine_(engine), replay_(std::move(replay)), exit_(std::move(exit)) {
    length_ = replay_.seconds();
    engine_.input().setReplaying(true);
    setRideInputTap(this);
    prepareRun();
    platform::log::info("Replay", "Playing back {} ({:.2f} s, {} frames)", replay_.scene, length_,
                        replay_.frames.size());
}

ReplayPlayer::~ReplayPlayer() {
    clearRideInputTap(this);
    engine_.input().setReplaying(false);
    if (engine_.store().inScratch()) engine_.store().endScratch();
}

void ReplayPlayer::prepareRun() {
    // What the level reads as it opens, as the recording had it, in a scratch session: nothing
    // the playback does stays in the player's progress.
    auto& store = engine_.store();
    if (store.inScratch()) store.endScratch();
    store.beginScratch();
    // A course run is set up as the course selection sets it up before it opens "Gameplay".
    if (replay_.scene == scenes::kGameplay)
        store.setInt(keys::kLevel, replay_.level);
    else if (const int level = levelNumberOf(replay_.scene))
        store.setInt(keys::kLevel, level);
    store.setInt(keys::kVehicle, replay_.vehicle);
    store.setInt(keys::kCheckPoint, replay_.checkPoint);
    next_ = nextStep_ = nextCheck_ = 0;
    stepsLeft_ = 0;
    frameInputLeft_ = inTapeFrame_ = opened_ = false;
    lastFrameInput_ = {};
    answerObjective_ = {};
    bodies_.clear();
    clock_ = played_ = 0.0;
    ended_ = false;
    failure_.clear();
}

void ReplayPlayer::sceneOpened(platform::Scene& scene, std::function<void()> answerObjective) {
    if (!inTapeFrame_ || next_ != 0 || scene.name() != replay_.scene) return;
    opened_ = true;
    answerObjective_ = std::move(answerObjective);
    // The recording started the random source from its seed at this very point.
    engine_.random().reseed(replay_.seed);
    buildReplayHud(scene);
}

// --- frames ------------------------------------------------------------------------------------

void ReplayPlayer::runFrame(double realDelta) {
    if (leaving_) {
        platform::Engine& engine = engine_;
        finishLeaving();  // the player is gone from here on: the frame runs as any other
        engine.frame(realDelta);
        return;
    }
    if (restarting_) {
        restarting_ = false;
        engine_.scenes().cancelPendingLoads();
        prepareRun();
    }
    if (!paused_ && !ended_) clock_ += realDelta * speed();
    int played = 0, timed = 0;
    while (!ended_ && !paused_ && played < kMaxFramesPerFrame && timed < kMaxTimedFramesPerFrame &&
           (next_ == 0 || played_ + replay_.frames[next_].gameDelta <= clock_ + 1e-9)) {
        if (replay_.frames[next_].gameDelta > 0.0) ++timed;
        playTapeFrame();
        ++played;
    }
    if (played == 0) holdFrame(realDelta);
}

bool ReplayPlayer::playNextFrame() {
    if (leaving_ || ended_) return false;
    if (restarting_) {
        restarting_ = false;
        engine_.scenes().cancelPendingLoads();
        prepareRun();
    }
    playTapeFrame();
    clock_ = played_;
    return !ended_;
}

void ReplayPlayer::playTapeFrame() {
    const ReplayFrame& f = replay_.frames[next_];
    if (next_ == 0) engine_.scenes().loadScene(replay_.scene);  // opens at this frame's step 2
    // The course stands frozen behind its objective until OK: the press goes in where the
    // rider's did, ahead of that frame's updates.
    if (replay_.okFrame >= 0 && next_ == static_cast<std::size_t>(replay_.okFrame)) {
        if (!answerObjective_) return fail("the replay answers an objective this scene lacks");
        answerObjective_();
    }
    engine_.time().scriptNextFrame(
        {.gameDelta = f.gameDelta,
         .fixedSteps = f.fixedSteps,
         .gameTimeAfter = next_ == 0 ? std::optional<double>(replay_.startTime) : std::nullopt});
    stepsLeft_ = f.stepInputs;
    frameInputLeft_ = f.hasFrameInput;
    inTapeFrame_ = true;
    engine_.frame(f.gameDelta);
    inTapeFrame_ = false;
    if (!failure_.empty()) return;
    if (!opened_) return fail(replay_.scene + " did not open (see the log above)");
    if (stepsLeft_ != 0 || frameInputLeft_)
        return fail("the bike read its rider less often than in the recording");
    played_ += f.gameDelta;
    if (++next_ == replay_.frames.size()) endTape();
}

void ReplayPlayer::holdFrame(double realDelta) {
    // No game time, no step: the ride stands where it is while the window goes on (its buttons,
    // its picture).
    engine_.time().scriptNextFrame({.gameDelta = 0.0, .fixedSteps = 0, .gameTimeAfter = {}});
    engine_.frame(realDelta);
}

void ReplayPlayer::endTape() {
    ended_ = true;
    // The run's own ending asked for the results as its last frame ran: the playback stays.
    engine_.scenes().cancelPendingLoads();
    if (stateHash() != replay_.finalHash)
        return fail("the ride ended away from where the recording ended");
    platform::log::info("Replay", "Replay of {} played to its end: {:.2f} s, state {:016x}",
                        replay_.scene, played_, stateHash());
}

void ReplayPlayer::fail(const std::string& why) {
    if (!failure_.empty()) return;
    failure_ = why;
    ended_ = true;
    engine_.scenes().cancelPendingLoads();
    platform::log::error("Replay", "Replay of {} stopped after {:.2f} s: {}", replay_.scene,
                         played_, why);
}

std::uint64_t ReplayPlayer::stateHash() const {
    if (!bodies_.empty()) return rideStateHash(bodies_);
    if (Motorcycle_Controller* bike = Motorcycle_Controller::instance.get())
        return rideStateHash(bikeBodies(bike->gameObject()));
    return 0;
}

// --- the bike's input ------------------------------------------------------------------------

void ReplayPlayer::frame(FrameRideInput& input) {
    if (!inTapeFrame_) {
        input = lastFrameInput_;  // a held frame: the frame's input as it stood
        return;
    }
    if (!frameInputLeft_) {
        // The run may have ended in the middle of its last frame (its ending's wait came to an
        // end between two steps), before the frame's updates: the tape stops there.
        if (next_ + 1 == replay_.frames.size()) {
            input = lastFrameInput_;
            return;
        }
        fail("the bike read its rider in a frame where the recording's did not");
        input = {};
        return;
    }
    frameInputLeft_ = false;
    input = lastFrameInput_ = replay_.frames[next_].frameInput;
}

void ReplayPlayer::step(StepRideInput& input) {
    if (!inTapeFrame_ || stepsLeft_ == 0 || nextStep_ >= replay_.steps.size()) {
        fail("the bike read its rider in a step where the recording's did not");
        input = {};
        return;
    }
    if (bodies_.empty())
        if (Motorcycle_Controller* bike = Motorcycle_Controller::instance.get())
            bodies_ = bikeBodies(bike->gameObject());
    if (nextCheck_ < replay_.checks.size() && replay_.checks[nextCheck_].step == nextStep_) {
        if (rideStateHash(bodies_) != replay_.checks[nextCheck_].hash)
            fail(fmt::format("the ride went off its recorded course after {} steps", nextStep_));
        ++nextCheck_;
    }
    input = replay_.steps[nextStep_++];
    --stepsLeft_;
}

// --- the viewer's controls -------------------------------------------------------------------

void ReplayPlayer::togglePause() {
    paused_ = !paused_;
}

void ReplayPlayer::slower() {
    if (speedIndex_ > 0) --speedIndex_;
}

void ReplayPlayer::faster() {
    if (speedIndex_ + 1 < std::size(kSpeeds)) ++speedIndex_;
}

void ReplayPlayer::restart() {
    restarting_ = true;
    paused_ = false;
}

void ReplayPlayer::leave() {
    leaving_ = true;
}

void ReplayPlayer::finishLeaving() {
    engine_.scenes().cancelPendingLoads();
    engine_.time().setTimeScale(1.0f);
    const Exit exit = exit_;
    std::unique_ptr<ReplayPlayer> self = std::move(playing());  // goes at the end of this call
    clearRideInputTap(this);
    engine_.input().setReplaying(false);
    if (engine_.store().inScratch()) engine_.store().endScratch();
    if (exit.quit)
        engine_.app().quit();
    else if (!exit.scene.empty())
        engine_.scenes().loadScene(exit.scene);
    platform::log::info("Replay", "Left the replay of {}", replay_.scene);
}

}  // namespace game
