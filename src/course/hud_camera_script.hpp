#pragma once
// HudCameraScript: runs one attempt at one course level of the course scene "Gameplay", from the
// scene opening to the hand-over to "Game Over". It shows the level's group from its record,
// puts the chosen bicycle at the start or the stored course checkpoint, opens frozen behind the
// objective panel until OK, counts the time down, offers pause, resume, restart, respawn, menu
// and skip, and ends the run itself as completed (300 dollars) or timed out; the vehicle's zone
// sensors end it the other ways.

#include <string>
#include <vector>

#include "course/level_info.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"
#include "platform/ui/widgets.hpp"

namespace game {

class HudCameraScript : public platform::Behaviour<HudCameraScript> {
  public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    /// The manager of the course scene open now (not cleared when the scene is left).
    static platform::Ref<HudCameraScript> instance;

    // Scene content, in the order the course scene fills it.
    ObjectRef pauseMenu;
    ObjectRef gameoverpanel;  // the crash panel of GameOverPanel()
    ObjectRef CameraTarget;   // not used here
    bool isPause = false;
    bool gameOver = false;
    int cameraPosition = 0;
    bool startPosition = false, endPosition = false;  // not used
    float mytime = 0.0f;                              // seconds left
    float timeBarValue = 0.0f, totalTime = 0.0f;      // not used
    int earning = 0;                                  // not used
    platform::Ref<platform::Text> timeRemaning;
    platform::ClipRef click;
    platform::ClipRef CrashClip;
    ObjectRef Loading;
    ObjectRef parkingPoint;
    ObjectRef Loader;                         // the bicycle of this run, chosen at start
    std::vector<ObjectRef> BicycleList;       // entry n-1 is vehicle n
    std::vector<ObjectRef> Spawnpoints;       // 0 = the course start, 1-3 = course checkpoints
    platform::Ref<platform::Text> scoreshow;  // not written here
    int levelpref = 0;
    std::vector<LevelInfo> levels;  // entry n-1 is course level n
    int scoress = 0;                // the level's points target
    ObjectRef objective;
    ObjectRef controlls;
    platform::Ref<platform::Text> totalpoints;

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;

    // Button operations (and the calls of the course's volumes and zone sensors).
    void ok();
    void skipLevelButtonClick();
    void PauseButton();
    void pauseFunction();
    void resumeFunction();
    void restart();
    void Menu();
    void ReSpawnButton();
    void RestartBTnFun();
    void LevelComplete();
    void GameOverPanel();
    void TimeCalcultion();

    /// The timer's text for `seconds` left: "45Sec" under a minute, "1:05" from one up.
    static std::string timerText(float seconds);

    /// Game seconds the clock has run since OK, up to the run's first ending (the finish's
    /// wait and the zones' extra time do not count).
    double ridingTime() const { return ridden_; }
    /// How the run first ended ("LevelComplete", "TimeUp", "Crash"); "" while it rides.
    const std::string& firstEnding() const { return firstEnding_; }
    /// The course checkpoint the run started at (0: the course start).
    int startCheckPoint() const { return startCheckPoint_; }
    /// Marks the run's first ending: the riding time stops there.
    void markEnding(const char* ending);
    /// Whether the run has been handed on: the player pressed a way out of it (the last
    /// checkpoint, a restart, the menu), or it ended on the results' crash panel over the course,
    /// whose buttons lead on. From then on the run's own endings (time over, a pit) and the fall's
    /// crash panel stand aside, so that whatever is still running, the button pressed leads where
    /// it says instead of freezing the game behind its loading panel.
    bool handedOn() const { return handedOn_; }
    void handOn() { handedOn_ = true; }

  private:
    void TimeOver();
    void playClickSound();
    void playCrashSound();
    void placeBicycle();
    platform::Sequence finish();
    platform::Sequence GameOverActive();
    platform::Sequence Wait();
    platform::Sequence MenuWait();

    double ridden_ = 0.0;
    std::string firstEnding_;
    int startCheckPoint_ = 0;
    bool handedOn_ = false;
    bool isLevelSeven = false;  // not used
    int i = 0;                  // not used
};

}  // namespace game
