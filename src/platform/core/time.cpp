#include "platform/core/time.hpp"

#include <cassert>

namespace platform {

void Time::beginFrame(double realDelta) {
    assert(realDelta >= 0.0 && "a frame never runs backwards: the backends measure forwards");
    ++frameCount_;
    unscaledDeltaTime_ = static_cast<float>(realDelta);
    unscaledTime_ += realDelta;
    realDelta_ = realDelta;
}

int Time::advanceGameTime(bool held) {
    if (scripted_) {
        // A scripted frame leaves the accumulator alone: its steps are given, and the clock
        // goes on from there once the script ends.
        const ScriptedFrame frame = *scripted_;
        frameScripted_ = true;
        scripted_.reset();
        assert(frame.gameDelta >= 0.0 && frame.fixedSteps >= 0 && "a scripted frame runs forwards");
        gameDelta_ = frame.gameDelta;
        deltaTime_ = static_cast<float>(frame.gameDelta);
        time_ = frame.gameTimeAfter ? *frame.gameTimeAfter : time_ + frame.gameDelta;
        fixedSteps_ = frame.fixedSteps;
        return fixedSteps_;
    }
    frameScripted_ = false;
    const double scaled = held ? 0.0 : std::min(realDelta_, kMaxDelta) * timeScale_;
    assert(scaled >= 0.0 && "game time only moves forwards (setTimeScale clamps at 0)");
    gameDelta_ = scaled;
    deltaTime_ = static_cast<float>(scaled);
    time_ += scaled;
    // Leftover game time turns into whole fixed steps; the tiny tolerance keeps 3 frames of 1/60 s
    // worth exactly 2.5 steps instead of drifting by rounding.
    fixedAccumulator_ += scaled;
    return takeFixedSteps();
}

int Time::restartFixedSteps() {
    // A replayed frame keeps the steps it was recorded with.
    if (frameScripted_) return fixedSteps_;
    fixedAccumulator_ = gameDelta_;
    return takeFixedSteps();
}

int Time::takeFixedSteps() {
    int steps = 0;
    while (fixedAccumulator_ + 1e-9 >= kFixedDeltaTime) {
        fixedAccumulator_ -= kFixedDeltaTime;
        ++steps;
    }
    fixedSteps_ = steps;
    return steps;
}

}  // namespace platform
