#pragma once
// FreeModeGameManager: runs one attempt at a numbered level, from the scene opening to the hand
// over to "Game Over". It places the chosen vehicle at the start or the stored checkpoint, shows
// the objective and counts down, runs the timer, offers pause, restart, respawn and menu, and
// ends the run as completed, crashed or timed out: 2 s later the result is stored and the
// results scene loads.

#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"
#include "platform/ui/widgets.hpp"

namespace game {

class FreeModeGameManager : public platform::Behaviour<FreeModeGameManager> {
  public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    /// The manager of the level scene open now (not cleared when the scene is left).
    static platform::Ref<FreeModeGameManager> instance;

    // Scene content, in the order the level scene fills it.
    ObjectRef pauseMenu;
    ObjectRef gameoverpanel;  // never used
    ObjectRef startpoint;     // carries the start gate's animation, switched on 4 s in
    float mytime = 0.0f;      // seconds left
    ObjectRef CameraTarget;   // not used here
    float timeBarValue = 0.0f;
    float totalTime = 0.0f;  // the level's time limit
    int cameraPosition = 0;
    int earning = 0;
    platform::Ref<platform::Text> timeRemaning;
    platform::ClipRef click;
    platform::ClipRef CrashClip;
    ObjectRef Loading;
    ObjectRef Loader;  // the vehicle of this run, chosen at start
    platform::Ref<platform::Slider> loadingbar;
    std::vector<ObjectRef> Spawnpoints;  // 0 = level start, 1-3 = checkpoints
    std::vector<ObjectRef> CarsList;     // entry n-1 is vehicle n
    ObjectRef controls;
    ObjectRef objectivedialoge;
    bool check = false;
    int levelpref = 0;
    bool modcheck = false;
    ObjectRef timebar;
    ObjectRef scorebar;
    ObjectRef three, two, one;
    /// Set by the builder for a level from a file of its own (a maker's, a pack's): its finish
    /// pays nothing, and the run marks itself so for the results ("FileRun").
    bool fromFile = false;

    void awake() override;
    void start() override;
    void update() override;

    // Button operations.
    void pauseFunction();
    void resumeFunction();
    void objectiveok();
    void restart();
    void RestartBTnFun() { restart(); }
    void ReSpawnButton();
    void Menu();
    void LevelComplete();
    void GameOver();
    void TimeOver();
    void playClickSound();
    void playCrashSound();
    void TimeCalcultion();

    platform::Sequence StartWait();
    platform::Sequence CountDown();
    platform::Sequence CompleteWait();
    platform::Sequence TimerOverWait();
    platform::Sequence GameOverActive();
    platform::Sequence Wait();
    platform::Sequence waitformenu();

    /// The timer label's text for `seconds` left: " 45 Sec".
    static std::string timerText(float seconds);

    /// The riding time: game seconds from the run's first frame to the frame its first ending
    /// began (the finish reached, the crash, the time-up); while it rides, up to now.
    double ridingTime() const;
    /// How the run first ended ("LevelComplete", "Crash", "TimeUp"); empty while it rides.
    const std::string& firstEnding() const { return firstEnding_; }
    /// "CheckPoint" as the run started (0: from the level's start).
    int startCheckPoint() const { return startCheckPoint_; }

  private:
    void placeVehicle(int checkPoint);
    platform::Sequence ending(int earningValue, bool withTime, const char* result);

    bool timeOverStarted_ = false;
    double runStartedAt_ = 0.0;  // game time as the run's first frame began
    double endedAt_ = 0.0;
    std::string firstEnding_;
    int startCheckPoint_ = 0;
};

}  // namespace game
