/*
 * Moves two clocks through a frame together: walk_ over its unscaled stretch, and time_ after it
 * at rate(). beginFrame must come first, since openFrame starts the walk at the frameStart_ it
 * sets; advances and steps follow, and closeFrame settles deltaTime_. A scripted frame takes the
 * same path, but its rate, steps and end come from the script.
 */
#include "platform/core/time.hpp"

#include <cassert>

namespace platform {

namespace {
constexpr double kStep = Time::kStepSeconds;
}

// With stepOrigin_ 0, three steps taken and time_ at 0.07, the last step ended at 0.06 and the
// result is 0.5.
float Time::fixedStepFraction() const {
    const double lastStep = stepOrigin_ + static_cast<double>(stepsSinceOrigin_) * kStep;
    return static_cast<float>(std::clamp((time_ - lastStep) / kStep, 0.0, 1.0));
}

void Time::beginFrame(double realDelta) {
    assert(realDelta >= 0.0 && "a frame never runs backwards: the backends measure forwards");
    ++frameCount_;
    const double delta = std::min(realDelta, kMaxDelta);
    frameStart_ = unscaledTime_;
    unscaledDeltaTime_ = static_cast<float>(delta);
    unscaledTime_ += delta;
}

void Time::openFrame(bool held) {
    held_ = held;
    walk_ = frameStart_;
    fixedSteps_ = 0;
    gameDelta_ = 0.0;
    frameScripted_ = scripted_.has_value();
    if (frameScripted_) {
        const ScriptedFrame frame = *scripted_;
        scripted_.reset();
        assert(frame.gameDelta >= 0.0 && frame.fixedSteps >= 0 && "a scripted frame runs forwards");
        if (frame.gameTimeAfter) {
            // The clock is put where the recording had it; the steps keep their place on it.
            const double start = *frame.gameTimeAfter - frame.gameDelta;
            // The origin shifts by as much as the clock jumps, so the time since the last step
            // stays the same.
            stepOrigin_ += start - time_;
            time_ = start;
        }
        scriptedEnd_ = frame.gameTimeAfter ? *frame.gameTimeAfter : time_ + frame.gameDelta;
        scriptedStepsLeft_ = frame.fixedSteps;
        scriptedDelta_ = frame.gameDelta;
    }
    frameGameStart_ = time_;
}

void Time::restartFixedSteps() {
    stepOrigin_ = time_;
    stepsSinceOrigin_ = 0;
}

double Time::rate() const {
    if (frameScripted_) {
        const double span = frameEnd() - frameStart_;
        // A script may give game time to a frame with no unscaled length; the infinite rate then
        // means it all comes at once.
        return span > 0.0 ? (scriptedEnd_ - frameGameStart_) / span : kNever;
    }
    return held_ ? 0.0 : static_cast<double>(timeScale_);
}

double Time::nextStepGameTime() const {
    const double next = stepOrigin_ + static_cast<double>(stepsSinceOrigin_ + 1) * kStep;
    if (!frameScripted_) return next;
    // A scripted frame takes exactly its own steps, all of them inside its game time.
    return scriptedStepsLeft_ > 0 ? std::min(next, scriptedEnd_) : kNever;
}

double Time::momentOf(double gameTime) const {
    if (gameTime <= time_) return walk_;
    if (frameScripted_ && gameTime > scriptedEnd_ + kTolerance) return kNever;
    const double r = rate();
    if (r <= 0.0) return kNever;
    if (r == kNever) return walk_;
    return walk_ + (gameTime - time_) / r;
}

void Time::advanceTo(double moment) {
    if (moment <= walk_) return;
    const double r = rate();
    if (r != kNever) time_ += (moment - walk_) * r;
    if (frameScripted_) time_ = std::min(time_, scriptedEnd_);
    walk_ = moment;
    gameDelta_ = time_ - frameGameStart_;
}

void Time::advanceToGameTime(double gameTime) {
    const double moment = momentOf(gameTime);
    assert(moment != kNever && "the walk goes only where game time comes in this frame");
    walk_ = std::max(walk_, moment);
    // Set directly rather than through the rate, so a step ends on its scheduled time without
    // rounding; max keeps an overdue step from turning the clock back.
    time_ = std::max(time_, gameTime);
    gameDelta_ = time_ - frameGameStart_;
}

void Time::takeStep() {
    // Must precede the counters below, which nextStepGameTime reads.
    advanceToGameTime(nextStepGameTime());
    ++stepsSinceOrigin_;
    ++fixedSteps_;
    if (frameScripted_) --scriptedStepsLeft_;
}

void Time::closeFrame() {
    if (frameScripted_) {
        walk_ = std::max(walk_, frameEnd());
        time_ = scriptedEnd_;
        // Steps given short of the game time given (a made-up script) leave no backlog of steps
        // for the measured frames after it.
        const double lastStep = stepOrigin_ + static_cast<double>(stepsSinceOrigin_) * kStep;
        // With origin 0, one step and an end at 0.1, the gap is 0.08; the origin becomes 0.08 and
        // the next step ends at 0.12.
        if (time_ - lastStep >= kStep)
            stepOrigin_ = time_ - static_cast<double>(stepsSinceOrigin_) * kStep;
        gameDelta_ = scriptedDelta_;
    } else {
        advanceTo(frameEnd());
        gameDelta_ = time_ - frameGameStart_;
    }
    deltaTime_ = static_cast<float>(gameDelta_);
}

}  // namespace platform
