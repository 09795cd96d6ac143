#pragma once
// Game time. deltaTime = min(real delta, 1/3 s) x timeScale; inside a fixed step it reads the
// fixed step. timeScale is global and outlives a scene. While the engine holds the game (a
// full-screen ad is up) game time stands whatever the scale; real time goes on.

#include <algorithm>
#include <cstdint>
#include <optional>

namespace platform {

/// A frame whose game time is given instead of measured: a replay plays its recorded frames back
/// with their own game deltas and fixed steps, whatever the time scale, the real clock or an ad
/// on screen would say.
struct ScriptedFrame {
    double gameDelta = 0.0;
    int fixedSteps = 0;
    /// Where game time stands after this frame (a replay's first frame puts the clock where the
    /// recording had it); without it, game time moves on by gameDelta.
    std::optional<double> gameTimeAfter;
};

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
    /// How far this frame's game time has gone past the last fixed step, in steps (0 to 1): where
    /// the picture stands between the last two steps (see drawn_poses.hpp).
    float fixedStepFraction() const {
        return static_cast<float>(std::clamp(fixedAccumulator_ / kFixedDeltaTime, 0.0, 1.0));
    }
    bool inFixedStep() const { return inFixedStep_; }
    /// This frame's game delta as game time moved by it (unrounded, unlike deltaTime).
    double frameGameDelta() const { return gameDelta_; }
    /// The fixed steps this frame holds.
    int frameFixedSteps() const { return fixedSteps_; }

    /// The next frame takes its game time from `frame` instead of the real delta and the scale.
    void scriptNextFrame(const ScriptedFrame& frame) { scripted_ = frame; }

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
    double gameDelta_ = 0.0;
    int fixedSteps_ = 0;
    std::optional<ScriptedFrame> scripted_;
    bool frameScripted_ = false;  // this frame's steps were given, not measured
    double fixedAccumulator_ = 0.0;
    float timeScale_ = 1.0f;
    std::uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace platform
