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
    const double scaled = held ? 0.0 : std::min(realDelta_, kMaxDelta) * timeScale_;
    assert(scaled >= 0.0 && "game time only moves forwards (setTimeScale clamps at 0)");
    deltaTime_ = static_cast<float>(scaled);
    scaledDelta_ = scaled;
    time_ += scaled;
    // Leftover game time turns into whole fixed steps; the tiny tolerance keeps 3 frames of 1/60 s
    // worth exactly 2.5 steps instead of drifting by rounding.
    fixedAccumulator_ += scaled;
    return takeFixedSteps();
}

int Time::restartFixedSteps() {
    fixedAccumulator_ = scaledDelta_;
    return takeFixedSteps();
}

int Time::takeFixedSteps() {
    int steps = 0;
    while (fixedAccumulator_ + 1e-9 >= kFixedDeltaTime) {
        fixedAccumulator_ -= kFixedDeltaTime;
        ++steps;
    }
    return steps;
}

}  // namespace platform
