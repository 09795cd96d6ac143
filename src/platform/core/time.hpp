#pragma once
// Game time. A frame spans a stretch of unscaled time, at most 1/3 s long however long the frame
// really took (a stall stands the whole clock still for the rest, so that the game and the
// input written down against its clock stay together); game time runs over it at the time
// scale (not at all while the engine holds the game behind a full-screen ad).
//
// Inside the frame the engine walks that stretch in order (see Engine::frame): each fixed step
// comes when game time reaches its end, and input events and timed sequences come at their own
// moments in between. So a step falls at the same game time whatever the frame's length: the
// n-th step of a scene ends n × 0.02 s of game time after the scene opened. time() reads where
// the walk stands: a step's end inside fixedUpdate, an event's moment while it plays, the
// frame's end in the updates. deltaTime reads the fixed step inside fixedUpdate, the frame's
// whole game delta elsewhere.

#include <algorithm>
#include <cstdint>
#include <limits>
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
    /// The steps' schedule in game time: exactly 0.02 s apart, so that the 5th step of a scene
    /// ends at 0.1 s as written, not at five times the float step.
    static constexpr double kStepSeconds = 0.02;
    static constexpr double kMaxDelta = 1.0 / 3.0;
    /// Moments closer than this count as one (sums of frame deltas drift by far less).
    static constexpr double kTolerance = 1e-9;

    /// Scaled frame delta (the fixed step inside fixedUpdate).
    float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    /// This frame's stretch of unscaled time (at most kMaxDelta).
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return kFixedDeltaTime; }
    /// Scaled game time since launch, where the frame's walk stands (see above).
    double time() const { return time_; }
    /// Unscaled time since launch at the end of this frame's stretch.
    double unscaledTime() const { return unscaledTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = std::max(0.0f, scale); }
    std::uint64_t frameCount() const { return frameCount_; }
    /// How far game time has gone past the last fixed step, in steps (0 to 1): where the picture
    /// stands between the last two steps (see drawn_poses.hpp).
    float fixedStepFraction() const;
    bool inFixedStep() const { return inFixedStep_; }
    /// This frame's game delta as game time moved by it (unrounded, unlike deltaTime); during
    /// the frame's walk, as far as it has come.
    double frameGameDelta() const { return gameDelta_; }
    /// The fixed steps this frame holds; during the frame's walk, those taken so far.
    int frameFixedSteps() const { return fixedSteps_; }
    /// The fixed steps taken since the open scene opened.
    std::uint64_t sceneSteps() const { return stepsSinceOrigin_; }

    /// The next frame takes its game time from `frame` instead of the real delta and the scale.
    void scriptNextFrame(const ScriptedFrame& frame) { scripted_ = frame; }

  private:
    friend class Engine;
    static constexpr double kNever = std::numeric_limits<double>::infinity();

    /// Starts a frame of `realDelta` seconds of real time: the frame count and unscaled time
    /// move (by at most kMaxDelta); game time waits for the walk.
    void beginFrame(double realDelta);
    /// The walk over the frame starts at its beginning; game time stands still through it while
    /// `held`.
    void openFrame(bool held);
    /// A scene opened this frame: its fixed steps start afresh from here, as they do at launch,
    /// whatever the scene before it left over. So a ride is the same step for step however its
    /// scene was reached (a demo ride, a replay).
    void restartFixedSteps();
    /// The game time the next fixed step ends at, or kNever when no further step comes in this
    /// frame.
    double nextStepGameTime() const;
    /// The unscaled moment at which game time reaches `gameTime` at the present rate (now when it
    /// has already), or kNever when game time stands still.
    double momentOf(double gameTime) const;
    /// The unscaled moment at which this frame's stretch ends.
    double frameEnd() const { return unscaledTime_; }
    /// The walk moves on to the unscaled moment `moment`, game time with it at the present rate.
    void advanceTo(double moment);
    /// The walk moves on to where game time reaches `gameTime`.
    void advanceToGameTime(double gameTime);
    /// The walk stands at the end of the next fixed step: it is taken.
    void takeStep();
    /// The walk reaches the frame's end: the frame's game delta and steps are known.
    void closeFrame();
    /// Game time per unscaled second now.
    double rate() const;

    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double frameStart_ = 0.0;      // unscaled: where this frame's stretch begins
    double frameGameStart_ = 0.0;  // game time there
    double walk_ = 0.0;            // unscaled: where the walk over the frame stands
    bool held_ = false;
    double gameDelta_ = 0.0;
    int fixedSteps_ = 0;
    double stepOrigin_ = 0.0;  // game time the open scene's steps count from
    std::uint64_t stepsSinceOrigin_ = 0;
    std::optional<ScriptedFrame> scripted_;
    // A scripted frame under way: its steps left and the game time it ends at.
    bool frameScripted_ = false;
    int scriptedStepsLeft_ = 0;
    double scriptedEnd_ = 0.0;
    double scriptedDelta_ = 0.0;
    float timeScale_ = 1.0f;
    std::uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace platform
