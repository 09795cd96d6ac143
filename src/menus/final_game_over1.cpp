#include "menus/final_game_over1.hpp"

#include "platform/ui/loading_bar.hpp"

#include "menus/results_screen.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/base/errors.hpp"
#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/counters.hpp"
#include "progress/keys.hpp"
#include "progress/run_result.hpp"
#include "progress/scene_names.hpp"

namespace game {

using platform::engine;

platform::Ref<FinalGameOver1> FinalGameOver1::instance;

void FinalGameOver1::awake() {
    instance = *this;
    if (engine().store().getInt(keys::kLevel) == keys::kLevelCount)
        NextButtonSkip->setActive(false);
}

void FinalGameOver1::start() {
    const bool shown = results::open(*this);
    // A skipped course level opens the next one without the completed-level comparison.
    auto& store = engine().store();
    const int level = store.getInt(keys::kLevel);
    if (store.getString(keys::kGameOver) == gameover::kLevelSkipped &&
        level <= keys::kLevelCount - 1) {
        skippedLevelText->text = "You Have Skip Level No " + std::to_string(level);
        store.setInt(keys::kUnlockedLevel, saturatingAdd(store.getInt(keys::kUnlockedLevel), 1));
        levelSkippedDialog->setActive(true);
    }
    if (shown || levelSkippedDialog->activeSelf()) return;
    // Nothing to show, so no button to press: the menu, as the levels' results do.
    platform::log::warn("Menu", "No course result to show (GameOver '{}'): back to the main menu",
                        store.getString(keys::kGameOver));
    mainMenu();
}

void FinalGameOver1::playCrashSound() {
    platform::playOneShotOn(*this, CrashClip, platform::AudioChannel::Effects);
}
void FinalGameOver1::playCompleteSound() {
    platform::playOneShotOn(*this, levelCompleteClip, platform::AudioChannel::Effects);
}

void FinalGameOver1::Next() {
    auto& store = engine().store();
    if (store.getInt(keys::kLevel) > keys::kLevelCount - 1) return;
    loading->setActive(true);
    const int next = saturatingAdd(store.getInt(keys::kLevel), 1);
    // loadCourse() takes no level number, so the new one is handed over in the store and must be
    // there before the load starts. One transaction keeps the new level from being paired with the
    // old checkpoint.
    store.transaction([&](platform::ProgressStore::Batch& b) {
        b.setInt(keys::kLevel, next);
        b.setInt(keys::kCheckPoint, 0);
    });
    startSequence(loadCourse());
}

// Reached past the loop with a failed load, this screen is still the open one, and the loading
// panel must come down for its buttons to be usable again.
platform::Sequence FinalGameOver1::loadCourse() {
    auto load = engine().scenes().loadSceneAsync(scenes::kGameplay);
    loading->setActive(true);
    while (!load->isDone()) co_await platform::nextFrame();
    if (load->failed()) platform::takeDownAfterFailedLoad(scenes::kGameplay, loading);
}

void FinalGameOver1::Restart() {
    // "CheckPoint" stays: the course starts again where the stored checkpoint puts it.
    loading->setActive(true);
    startSequence(loadAfterWait(scenes::kGameplay));
    engine().time().setTimeScale(1.0f);
}

void FinalGameOver1::mainMenu() {
    loading->setActive(true);
    engine().time().setTimeScale(1.0f);
    startSequence(loadAfterWait(scenes::kMainmenu));
}

// The name is a bare pointer used after both suspensions, so it must outlive the sequence; the
// callers pass scene constants.
platform::Sequence FinalGameOver1::loadAfterWait(const char* scene) {
    co_await platform::wait(2.0);
    engine().scenes().loadScene(scene);
    // A direct load switches at the start of the next frame, and this screen goes with the old
    // scene: still here after that, the load was refused.
    co_await platform::nextFrame();
    if (engine().scenes().activeName() != scene) platform::takeDownAfterFailedLoad(scene, loading);
}

void FinalGameOver1::rateuslater() {
    dialog->setActive(false);
}

}  // namespace game
