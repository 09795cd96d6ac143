#pragma once
// FinalGameOver: the results screen after a numbered level. On its first frame it pays the run's
// earnings into the total (once per run), shows the seconds left and the earnings, shows the
// panel and plays the sound of how the run ended, opens the next level when the completed one
// was the highest open, and on levels 3, 6, 9, 12 and 15 asks for a rating until the player
// accepts. Its buttons go on to the next level, the same level again or the main menu, each
// behind an interstitial and the loading bar.

#include <string>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/widgets.hpp"

namespace game {

class FinalGameOver : public platform::Behaviour<FinalGameOver> {
  public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    // Scene content, in declaration order. Panels, prompt and loading start hidden.
    ObjectRef crash;
    ObjectRef timeUp;
    ObjectRef levelComplete;
    ObjectRef loading;
    ObjectRef earningTxt;       // carries the Text of the run's earnings
    ObjectRef totalEarningTxt;  // the total's own display; this screen never writes it
    ObjectRef timeTxt;          // carries the Text of the seconds left
    ObjectRef dialog;           // the rate prompt
    platform::ClipRef levelCompleteClip;
    platform::ClipRef CrashClip;
    platform::Ref<platform::Slider> loadingbar;  // 0 to 100
    int totalEarning = 0;                        // the stored total after the payout
    ObjectRef nextbtn;
    /// After a level from a file of its own: the level after it in its pack (empty: none, and
    /// NEXT is hidden). Such a run opens no level and asks for no rating.
    std::string nextLevelFile;

    void awake() override;
    void start() override;

    // Button operations.
    void Next();
    void Restart();
    void mainMenu();
    void rateusnow();
    void rateuslater();
    /// Plays the stored level again from the stored checkpoint ("CheckPoint" is kept).
    void ReSpawnButton();
    void playCrashSound();
    void playCompleteSound();

    /// The run was of a level from a file ("FileRun"), read as the screen wakes.
    bool fileRun() const { return fileRun_; }

  private:
    /// The scene that rides the stored level again.
    std::string levelScene() const;

    bool fileRun_ = false;
};

}  // namespace game
