#include "course/hud_camera_script.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/base/errors.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/fault_boundary.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene_array.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/keys.hpp"
#include "progress/run_result.hpp"
#include "progress/scene_names.hpp"

namespace game {

using platform::engine;
using platform::Sequence;
using platform::wait;

platform::Ref<HudCameraScript> HudCameraScript::instance;

void HudCameraScript::awake() {
    instance = *this;
    controlls->setActive(false);
}

void HudCameraScript::start() {
    auto& store = engine().store();
    // This run's results come from the course's results screen.
    if (store.getInt(keys::kCourseRun) != 1) store.setInt(keys::kCourseRun, 1);

    engine().time().setTimeScale(0.0f);
    objective->setActive(true);

    levelpref = store.getInt(keys::kLevel);
    engine().app().sleepTimeout = platform::Application::kNeverSleep;

    LevelInfo& level = platform::sceneAt(levels, static_cast<long long>(levelpref) - 1, "levels");
    platform::Transform* group = level.EndPoint->transform().parent();
    if (!group) throw platform::MissingReferenceError("the level's EndPoint has no group above it");
    group->gameObject().setActive(true);

    // A stored vehicle out of range is one logged error: the level, its timer and its objective
    // still come up, so the run can end as usual (by time or through the pause menu).
    platform::guarded(this, "start", [&] {
        const int v = store.getInt(keys::kVehicle);
        Loader = platform::sceneAt(BicycleList, static_cast<long long>(v) - 1, "BicycleList");
        platform::Transform& parking = parkingPoint->transform();
        Loader->transform().setPosition(parking.position());
        Loader->transform().setRotation(parking.rotation());
    });

    const int n = store.getInt(keys::kLevel);
    const LevelInfo& chosen = platform::sceneAt(levels, static_cast<long long>(n) - 1, "levels");
    mytime = chosen.levelTime;
    scoress = chosen.levelscore;
    totalpoints->text = std::to_string(scoress);
    cameraPosition = 1;
    startCheckPoint_ = store.getInt(keys::kCheckPoint);
    if (Loader) placeBicycle();
}

void HudCameraScript::placeBicycle() {
    // Checkpoints 0 to 3 have a spawn pose; any other leaves the bicycle parked and hidden.
    const int c = engine().store().getInt(keys::kCheckPoint);
    if (c < 0 || c > 3) return;
    platform::Transform& spawn = platform::sceneAt(Spawnpoints, c, "Spawnpoints")->transform();
    Loader->transform().setPosition(spawn.position());
    Loader->transform().setRotation(spawn.rotation());
    Loader->setActive(true);
}

void HudCameraScript::update() {
    TimeCalcultion();
}

void HudCameraScript::fixedUpdate() {
    // The riding time counts the steps ridden, so that it is the same at any frame rate: from
    // the objective's OK (the clock stands behind it) to the end of the run.
    if (!objective->activeSelf() && firstEnding_.empty()) ridden_ += platform::Time::kStepSeconds;
}

void HudCameraScript::TimeCalcultion() {
    // Written as "not at least zero" so that a broken (NaN) timer ends the run as well.
    if (!(mytime >= 0.0f)) {
        // A way out pressed already (its loading panel is up) leads where it says.
        if (!handedOn_) TimeOver();
        return;
    }
    // The clock stands behind the objective. Its first frame still has a frame's game time (the
    // scene opens before it freezes the game), which would show 1:29 for a 90 s course.
    if (!objective->activeSelf()) mytime -= engine().time().deltaTime();
    timeRemaning->text = timerText(mytime);
}

std::string HudCameraScript::timerText(float seconds) {
    const int s = wholeSeconds(seconds);
    if (seconds < 60.0f) return std::to_string(s) + "Sec";
    const int rest = s % 60;
    return std::to_string(s / 60) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

void HudCameraScript::markEnding(const char* ending) {
    if (firstEnding_.empty()) firstEnding_ = ending;
}

void HudCameraScript::TimeOver() {
    markEnding(gameover::kTimeUp);
    engine().time().setTimeScale(0.0f);
    gameOver = true;
    storeRunResult(0, 0, gameover::kTimeUp);
    engine().scenes().loadScene(scenes::kGameOver);
}

void HudCameraScript::playClickSound() {
    platform::playOneShotOn(*this, click, platform::AudioChannel::Interface);
}
void HudCameraScript::playCrashSound() {
    platform::playOneShotOn(*this, CrashClip, platform::AudioChannel::Effects);
}

void HudCameraScript::ok() {
    objective->setActive(false);
    controlls->setActive(true);
    engine().time().setTimeScale(1.0f);
}

void HudCameraScript::skipLevelButtonClick() {
    playClickSound();
    engine().time().setTimeScale(0.0f);
}

void HudCameraScript::PauseButton() {
    playClickSound();
    engine().time().setTimeScale(0.0f);
    pauseFunction();
}

void HudCameraScript::pauseFunction() {
    engine().time().setTimeScale(0.0f);
    isPause = true;
    pauseMenu->setActive(true);
}

void HudCameraScript::resumeFunction() {
    isPause = false;
    pauseMenu->setActive(false);
    engine().time().setTimeScale(1.0f);
}

void HudCameraScript::restart() {
    // "CheckPoint" stays: the course starts again at the checkpoint reached last.
    playClickSound();
    handOn();
    engine().time().setTimeScale(1.0f);
    Loading->setActive(true);
    startSequence(Wait());
}

void HudCameraScript::Menu() {
    playClickSound();
    handOn();
    engine().time().setTimeScale(1.0f);
    Loading->setActive(true);
    startSequence(MenuWait());
}

void HudCameraScript::ReSpawnButton() {
    handOn();
    engine().scenes().loadSceneAsync(engine().scenes().activeName());
}

void HudCameraScript::RestartBTnFun() {
    handOn();
    Loading->setActive(true);
    engine().store().setInt(keys::kCheckPoint, 0);
    engine().scenes().loadScene(engine().scenes().activeBuildIndex());
    engine().time().setTimeScale(1.0f);
}

void HudCameraScript::LevelComplete() {
    markEnding(gameover::kLevelComplete);
    controlls->setActive(false);
    startSequence(finish());
}

void HudCameraScript::GameOverPanel() {
    markEnding(gameover::kCrash);
    playCrashSound();
    startSequence(GameOverActive());
}

Sequence HudCameraScript::finish() {
    co_await wait(2.0);
    // The timer ran on through the wait: "Time" is what is left now.
    storeRunResult(kCourseEarning, wholeSeconds(mytime), gameover::kLevelComplete);
    engine().scenes().loadScene(scenes::kGameOver);
}

Sequence HudCameraScript::GameOverActive() {
    co_await wait(3.0);
    // A way out pressed during the fall (from the pause menu, or on the results' crash panel
    // after a pit) raised the time scale for its own wait: the panel and the freeze would hold
    // that wait, and the player, behind the loading panel for good.
    if (handedOn_) co_return;
    gameoverpanel->setActive(true);
    co_await wait(1.5);
    if (handedOn_) co_return;
    engine().time().setTimeScale(0.0f);
}

Sequence HudCameraScript::Wait() {
    co_await wait(2.0);
    engine().scenes().loadScene(scenes::kGameplay);
}

Sequence HudCameraScript::MenuWait() {
    co_await wait(2.0);
    engine().scenes().loadScene(scenes::kMainmenu);
}

}  // namespace game
