#pragma once
// ReplayPlayer: plays a replay back through the real game. The level opens as the recording had
// it (its bike, its checkpoint, its random seed, its clock), each frame of the tape runs with its
// own game delta and fixed steps, and the bike reads the recorded input in place of the devices'
// (which read idle meanwhile). Same binary, same input, same ride.
//
// The playback pauses, runs at 0.25x to 4x (tape frames are played as the real clock times the
// speed reaches them; between two, a frame holds the ride where it stands), and restarts. All the
// run writes to the store (its checkpoints, its result) goes into a scratch session, thrown away
// when the viewer leaves. A ride that goes off its recorded course (a state hash that differs, the
// bike reading its rider where the recording's did not) stops there with a message.
//
// One playback at a time; while it runs the app calls runFrame (or playNextFrame) in place of
// Engine::frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ref.hpp"
#include "records/replay.hpp"
#include "records/ride_state.hpp"
#include "riding/ride_input.hpp"

namespace platform {
class Engine;
class Scene;
}  // namespace platform

namespace game {

class ReplayPlayer final : public RideInputTap {
  public:
    /// Where the viewer goes on leaving: the game quits (a `--replay` run), or a scene opens
    /// (WATCH REPLAY goes back to the results).
    struct Exit {
        bool quit = false;
        std::string scene;
    };
    static constexpr double kSpeeds[] = {0.25, 0.5, 1.0, 2.0, 4.0};

    /// Checks `replay` against this game and starts it: its level opens with the next frame.
    /// Throws ReplayError, and nothing changes, for a replay of a scene this game does not have,
    /// of a level or bikes that have changed since, or of a bike this game does not have.
    static ReplayPlayer& start(platform::Engine& engine, Replay replay, Exit exit);
    /// The playback under way, or null.
    static ReplayPlayer* current();
    /// Ends a playback at once, going nowhere (the engine is closing; tests).
    static void abandon();

    /// One frame of the app in place of Engine::frame: the tape frames that `realDelta` at the
    /// playback's speed reaches, or one frame that holds the ride where it stands. Leaving
    /// happens here, between frames.
    void runFrame(double realDelta);
    /// Exactly the next tape frame, whatever the speed (headless playback, tests); false once
    /// the tape has ended, stopped early or been left.
    bool playNextFrame();

    // The viewer's controls.
    void togglePause();
    void slower();
    void faster();
    /// From the start again, with the next frame.
    void restart();
    /// Goes to the exit, with the next frame.
    void leave();

    bool paused() const { return paused_; }
    double speed() const { return kSpeeds[speedIndex_]; }
    /// The tape has been played to its end (or stopped early: see failure()).
    bool ended() const { return ended_; }
    /// Why the playback stopped early; empty while it rides its course.
    const std::string& failure() const { return failure_; }
    double playedSeconds() const { return played_; }
    double lengthSeconds() const { return length_; }
    const Replay& replay() const { return replay_; }
    /// The bike's state hash after the last frame played.
    std::uint64_t stateHash() const;

    /// The riding scene's recorder calls this as the scene wakes: the playback's scene is open.
    /// `answerObjective` gives a course's objective panel its OK, as the rider did.
    void sceneOpened(platform::Scene& scene, std::function<void()> answerObjective = {});

    void frame(FrameRideInput& input) override;
    void step(StepRideInput& input) override;

    ReplayPlayer(platform::Engine& engine, Replay replay, Exit exit);
    ~ReplayPlayer() override;

  private:
    void prepareRun();
    void playTapeFrame();
    void holdFrame(double realDelta);
    void endTape();
    void fail(const std::string& why);
    void finishLeaving();

    platform::Engine& engine_;
    Replay replay_;
    Exit exit_;
    std::size_t next_ = 0;       // the next tape frame
    std::size_t nextStep_ = 0;   // the next step input
    std::size_t nextCheck_ = 0;  // the next state check
    int stepsLeft_ = 0;          // step inputs the frame under way still holds
    bool frameInputLeft_ = false;
    bool inTapeFrame_ = false;
    bool opened_ = false;  // the level's scene woke in this run
    FrameRideInput lastFrameInput_;
    std::function<void()> answerObjective_;  // the open course's OK, for the tape's okFrame
    BodyRefs bodies_;
    double clock_ = 0.0;   // the playback's clock, in game seconds of the tape
    double played_ = 0.0;  // game seconds of the tape played
    double length_ = 0.0;
    bool paused_ = false;
    bool ended_ = false;
    bool leaving_ = false;
    bool restarting_ = false;
    std::size_t speedIndex_ = 2;
    std::string failure_;
};

}  // namespace game
