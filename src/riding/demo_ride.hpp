#pragma once
// Demo rides (SHOW ME in the level selection): a level's proof, the ride the level planner found
// (data/proofs/levelNN.input), played as a ride to watch. The request outlives the menu scene,
// as the bike's flags do; the level it names is then built for the demo (the first bike in every
// garage slot, the proof's own), and the game's input pump plays the proof through the player's
// own input path, timed from the level's first frame. Frames last exactly 1/60 s of game time
// while a demo is asked for or rides, in the window too, so the ride is the proof's step for
// step. A demo pays nothing and leaves no result: shortly after its finish (or a crash, or a
// key pressed to stop it) it goes back to the main menu before the results would open.

#include <filesystem>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/sequence.hpp"

namespace game {

class DemoRide : public platform::Behaviour<DemoRide> {
  public:
    /// How long the demo stays after its finish before it leaves (the results would open at 2 s).
    static constexpr double kLeaveAfter = 1.5;

    /// Asks for level `level`'s proof to be ridden the next time that level opens.
    static void request(int level);
    /// The level builder takes the request when it builds `level`: true when it is to be built
    /// for a demo (the request is then used up).
    static bool take(int level);
    /// Drops a request not taken (its level could not be built).
    static void cancel();
    /// True while a demo is asked for or rides: frames are exactly 1/60 s of game time.
    static bool wanted();
    /// Where level `level`'s proof lives: proofs/levelNN.input in the data folder.
    static std::filesystem::path proofOf(int level);
    /// Counts the demos begun (a level built for one): the pump loads the proof anew when it
    /// changes.
    static int begun();
    /// The level of the demo last begun, and the unscaled time its proof's clock starts from
    /// (a proof's times are seconds from its level's first frame).
    static int beganLevel();
    static double clockStart();
    /// True while a demo's bike rides (its ride not yet over or left).
    static bool riding();

    /// The demo's level: which one it rides, for the pump.
    int ridden = 0;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

  private:
    platform::Sequence leave();
    bool leaving_ = false;
};

}  // namespace game
