/*
 * Turns a stored level, vehicle and checkpoint into one run and carries it to the results scene.
 * start() picks and places the vehicle and either opens the countdown or goes straight to the
 * controls; update() then runs the timer and its label. Finish, crash and time-up all lead into
 * ending(), which waits, stores the result and loads the next scene. Restart, respawn and menu
 * leave by loading a scene without storing a result. The checkpoint key in the store links one
 * load of the level to the next.
 */
#include "levels/free_mode_game_manager.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/fault_boundary.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene_array.hpp"
#include "platform/render/animation.hpp"
#include "platform/store/progress_store.hpp"
#include "platform/ui/loading_bar.hpp"
#include "progress/keys.hpp"
#include "progress/run_result.hpp"
#include "progress/scene_names.hpp"
#include "services/ads_plugin_script.hpp"

namespace game {

using platform::engine;
using platform::Sequence;
using platform::wait;

platform::Ref<FreeModeGameManager> FreeModeGameManager::instance;

void FreeModeGameManager::awake() {
    instance = *this;
}

void FreeModeGameManager::start() {
    auto& store = engine().store();
    // This run's results come from the numbered levels' screen (a missing key reads so too).
    if (store.getInt(keys::kCourseRun) != 0) store.setInt(keys::kCourseRun, 0);
    levelpref = store.getInt(keys::kLevel);
    modcheck = true;
    timebar->setActive(true);
    startSequence(StartWait());
    // A scene left while paused, through the respawn button for instance, leaves the time scale at
    // 0, so each run sets it back.
    engine().time().setTimeScale(1.0f);
    engine().app().sleepTimeout = platform::Application::kNeverSleep;
    cameraPosition = 1;
    mytime = totalTime;
    // The run's first frame starts its riding time: the manager starts before the frame's first
    // step, at the frame's start.
    runStartedAt_ = engine().time().time();

    // A stored vehicle or checkpoint out of range is one logged error: the timer, the dialog and
    // the countdown still run, so the level stays playable and ends as usual.
    const int c = store.getInt(keys::kCheckPoint);
    // Kept apart from the store, because checkpoint volumes rewrite the key while the run goes on.
    startCheckPoint_ = c;
    platform::guarded(this, "start", [&] {
        const int v = store.getInt(keys::kVehicle);
        // Vehicles are numbered from 1: vehicle 3 is entry 2. A stored 0 gives index -1, which is
        // out of range and ends in the guard.
        Loader = platform::sceneAt(CarsList, static_cast<long long>(v) - 1, "CarsList");
        Loader->setActive(true);
    });
    if (c == 0) {
        if (Loader) platform::guarded(this, "start", [&] { placeVehicle(0); });
        startSequence(CountDown());
    } else if (c >= 1 && c <= 3) {
        // Checkpoint 2, for example, takes Spawnpoints[2]; a run resumed this way skips both the
        // countdown and the dialog.
        if (Loader) platform::guarded(this, "start", [&] { placeVehicle(c); });
        objectivedialoge->setActive(false);
        controls->setActive(true);
    }
    // Any other checkpoint: the vehicle stays where the scene put it and the objective dialog
    // waits for its OK.
}

void FreeModeGameManager::placeVehicle(int checkPoint) {
    platform::GameObject& spawn = *platform::sceneAt(Spawnpoints, checkPoint, "Spawnpoints");
    platform::GameObject& vehicle = *Loader;
    vehicle.transform().setPosition(spawn.transform().position());
    vehicle.transform().setRotation(spawn.transform().rotation());
    vehicle.setActive(true);
}

void FreeModeGameManager::update() {
    if (modcheck) TimeCalcultion();
    timeRemaning->text = timerText(mytime);
}

void FreeModeGameManager::TimeCalcultion() {
    // The test comes before the subtraction: with 0.01 s left and a frame of 0.02 s the timer
    // falls to -0.01, and the time-up ending starts on the next frame. The flag keeps later frames
    // from starting it again, and the timer then stays where it stopped.
    if (mytime < 0.0f) {
        if (!timeOverStarted_) {
            timeOverStarted_ = true;
            startSequence(TimerOverWait());
        }
        return;
    }
    mytime -= engine().time().deltaTime();
}

std::string FreeModeGameManager::timerText(float seconds) {
    return " " + std::to_string(wholeSeconds(seconds)) + " Sec";
}

void FreeModeGameManager::playClickSound() {
    platform::playOneShotOn(*this, click, platform::AudioChannel::Interface);
}
void FreeModeGameManager::playCrashSound() {
    platform::playOneShotOn(*this, CrashClip, platform::AudioChannel::Effects);
}

void FreeModeGameManager::pauseFunction() {
    playClickSound();
    controls->setActive(false);
    engine().time().setTimeScale(0.0f);
    pauseMenu->setActive(true);
}

void FreeModeGameManager::resumeFunction() {
    controls->setActive(true);
    pauseMenu->setActive(false);
    engine().time().setTimeScale(1.0f);
}

void FreeModeGameManager::objectiveok() {
    engine().time().setTimeScale(1.0f);
    objectivedialoge->setActive(false);
    controls->setActive(true);
}

void FreeModeGameManager::restart() {
    playClickSound();
    requestInterstitial();
    // The pause menu may have frozen the game, so the scale goes back to 1 before the loading
    // sequence starts.
    engine().time().setTimeScale(1.0f);
    // With 0 stored, the reloaded scene takes the level's start and the countdown again.
    engine().store().setInt(keys::kCheckPoint, 0);
    Loading->setActive(true);
    startSequence(Wait());
}

void FreeModeGameManager::ReSpawnButton() {
    // The checkpoint key is left alone, so the reload puts the vehicle at the last checkpoint
    // stored; start() restores the time scale.
    engine().scenes().loadSceneAsync(engine().scenes().activeName());
    controls->setActive(true);
}

void FreeModeGameManager::Menu() {
    playClickSound();
    requestInterstitial();
    engine().time().setTimeScale(1.0f);
    Loading->setActive(true);
    startSequence(waitformenu());
}

void FreeModeGameManager::LevelComplete() {
    startSequence(CompleteWait());
}
void FreeModeGameManager::GameOver() {
    startSequence(GameOverActive());
}
void FreeModeGameManager::TimeOver() {
    startSequence(TimerOverWait());
}

Sequence FreeModeGameManager::StartWait() {
    co_await wait(4.0);
    auto* animation = startpoint->getComponent<platform::Animation>();
    if (!animation) throw platform::MissingReferenceError("startpoint has no Animation");
    animation->setEnabled(true);
}

Sequence FreeModeGameManager::CountDown() {
    three->setActive(true);
    co_await wait(2.0);
    three->setActive(false);
    two->setActive(true);
    co_await wait(2.0);
    two->setActive(false);
    one->setActive(true);
    co_await wait(2.0);
    // Reached 6 s in, after three waits of 2 s; objectiveok() may have closed the dialog before
    // that.
    objectivedialoge->setActive(false);
    engine().time().setTimeScale(1.0f);
    controls->setActive(true);
}

double FreeModeGameManager::ridingTime() const {
    // A run begun at 10 s and ended at 55 s stays at 45 s, however long the results take to load.
    const double until = firstEnding_.empty() ? engine().time().time() : endedAt_;
    return until - runStartedAt_;
}

Sequence FreeModeGameManager::ending(int earningValue, bool withTime, const char* result) {
    // Only the first ending sets the reason and the end time, so a crash after the finish does not
    // change what firstEnding() and ridingTime() report. `result` is held as a pointer across the
    // wait and must outlive it, as the gameover constants do.
    if (firstEnding_.empty()) {
        firstEnding_ = result;
        endedAt_ = engine().time().time();
    }
    co_await wait(2.0);
    // "Time" is read when it is stored: the timer kept running through the wait.
    storeRunResult(earningValue, withTime ? wholeSeconds(mytime) : 0, result);
    engine().scenes().loadSceneAsync(scenes::kGameOver);
}

Sequence FreeModeGameManager::CompleteWait() {
    return ending(kLevelEarning, true, gameover::kLevelComplete);
}
Sequence FreeModeGameManager::GameOverActive() {
    return ending(0, false, gameover::kCrash);
}
Sequence FreeModeGameManager::TimerOverWait() {
    return ending(0, false, gameover::kTimeUp);
}

Sequence FreeModeGameManager::Wait() {
    // Hands back the loader's own sequence; the active scene's name is read at the call, before
    // any loading begins.
    return platform::loadSceneWithBar(engine().scenes().activeName(), loadingbar, Loading);
}
Sequence FreeModeGameManager::waitformenu() {
    return platform::loadSceneWithBar(scenes::kMainmenu, loadingbar, Loading);
}

}  // namespace game
