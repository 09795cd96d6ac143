#include "menus/final_game_over.hpp"

#include "platform/ui/loading_bar.hpp"

#include "menus/results_screen.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/base/errors.hpp"
#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/counters.hpp"
#include "progress/deployment_settings.hpp"
#include "progress/keys.hpp"
#include "progress/scene_names.hpp"
#include "services/ads_plugin_script.hpp"

namespace game {

using platform::engine;

// After the last level there is no next one to offer.
void FinalGameOver::awake() {
    if (engine().store().getInt(keys::kLevel) == keys::kLevelCount) nextbtn->setActive(false);
}

void FinalGameOver::start() {
    if (results::open(*this)) return;
    // No result this screen knows (a store that never finished a run, a word of another game):
    // no panel, so no button either. Every screen has a way on: this one's is the menu.
    platform::log::warn("Menu", "No result to show (GameOver '{}'): back to the main menu",
                        engine().store().getString(keys::kGameOver));
    loading->setActive(true);
    engine().store().setInt(keys::kCheckPoint, 0);
    startSequence(platform::loadSceneWithBar(scenes::kMainmenu, loadingbar, loading));
}

void FinalGameOver::playCrashSound() {
    platform::playOneShotOn(*this, CrashClip, platform::AudioChannel::Effects);
}
void FinalGameOver::playCompleteSound() {
    platform::playOneShotOn(*this, levelCompleteClip, platform::AudioChannel::Effects);
}

void FinalGameOver::Next() {
    auto& store = engine().store();
    // Repeats the rule of awake() for the handler itself and also covers a stored number beyond
    // the last level. It stands first so that a refused press shows no ad and no loading panel.
    if (store.getInt(keys::kLevel) > keys::kLevelCount - 1) return;
    requestInterstitial();
    loading->setActive(true);
    const int next = saturatingAdd(store.getInt(keys::kLevel), 1);
    // The new level starts from its beginning: both or neither.
    store.transaction([&](platform::ProgressStore::Batch& b) {
        b.setInt(keys::kLevel, next);
        b.setInt(keys::kCheckPoint, 0);
    });
    startSequence(platform::loadSceneWithBar(scenes::level(next), loadingbar, loading));
}

void FinalGameOver::Restart() {
    loading->setActive(true);
    requestInterstitial();
    auto& store = engine().store();
    // Clearing the checkpoint is what sets this button apart from ReSpawnButton(), which loads the
    // same scene but keeps the stored number.
    store.setInt(keys::kCheckPoint, 0);
    const int level = store.getInt(keys::kLevel);
    platform::log::info("Menu", "{}", level);
    startSequence(platform::loadSceneWithBar(scenes::level(level), loadingbar, loading));
}

void FinalGameOver::mainMenu() {
    loading->setActive(true);
    requestInterstitial();
    engine().store().setInt(keys::kCheckPoint, 0);
    startSequence(platform::loadSceneWithBar(scenes::kMainmenu, loadingbar, loading));
}

void FinalGameOver::ReSpawnButton() {
    // The level's own respawn reloads the open scene; from here that is the stored level, and
    // the stored checkpoint puts the bike where the player last got to.
    loading->setActive(true);
    startSequence(platform::loadSceneWithBar(scenes::level(engine().store().getInt(keys::kLevel)),
                                             loadingbar, loading));
}

// The flag is set as soon as the store page is asked for, since nothing here learns whether a
// rating was given. rateuslater() leaves it unset, so the prompt can come back.
void FinalGameOver::rateusnow() {
    engine().app().openURL(deploymentSettings().storePage);
    engine().store().setInt(keys::kRateUs, 1);
    dialog->setActive(false);
}

void FinalGameOver::rateuslater() {
    dialog->setActive(false);
}

}  // namespace game
