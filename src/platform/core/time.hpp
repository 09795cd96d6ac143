#pragma once
// Game time. deltaTime = min(real delta, 1/3 s) x timeScale; inside a fixed step it reads the
// fixed step. timeScale is global and outlives a scene. While the engine holds the game (a
// full-screen ad is up) game time stands whatever the scale; real time goes on.

#include <algorithm>
#include <cstdint>

namespace platform {

class Time {
  public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr double kMaxDelta = 1.0 / 3.0;

    /// Scaled frame delta (the fixed step inside fixedUpdate).
    float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return kFixedDeltaTime; }
    /// Scaled game time since launch.
    double time() const { return time_; }
    /// Real (unscaled) time since launch.
    double unscaledTime() const { return unscaledTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = std::max(0.0f, scale); }
    std::uint64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

  private:
    friend class Engine;
    /// Starts a frame of `realDelta` seconds of real time: the frame count and real time move.
    void beginFrame(double realDelta);
    /// Game time moves by this frame's scaled delta, or not at all while `held`; returns the
    /// number of fixed steps the frame holds.
    int advanceGameTime(bool held);
    /// A scene opened this frame: its fixed steps start afresh, as they do at launch, whatever the
    /// scene before it left over; returns the number of fixed steps the frame holds for it. So a
    /// ride is the same step for step however its scene was reached (a demo ride, a replay).
    int restartFixedSteps();
    int takeFixedSteps();

    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double realDelta_ = 0.0;
    double scaledDelta_ = 0.0;  // this frame's game time, as the accumulator took it
    double fixedAccumulator_ = 0.0;
    float timeScale_ = 1.0f;
    std::uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace platform
