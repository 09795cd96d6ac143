/*
 * Turns button presses on the level panel into stored progress and a scene load. onEnable
 * refreshes the stored unlock count and copies it into unlockLevelNum, which the lock checks
 * compare with levelNum. LoadLevel and selectlevel both store the choice and end in
 * nextButtonFunction, the one gate that either shows the lock dialog or starts the load. Leaving
 * for the menu is a timed sequence that swaps the panels after a wait.
 */
#include "menus/level_selection.hpp"

#include "platform/ui/loading_bar.hpp"

#include <charconv>

#include "platform/audio/audio_source.hpp"
#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/counters.hpp"
#include "progress/keys.hpp"
#include "progress/scene_names.hpp"

namespace game {

using platform::engine;
using platform::Sequence;

void Levelselection::onEnable() {
    auto& store = engine().store();
    store.setInt(keys::kUnlockedLevel, kOpenLevels);
    // No bike chosen, or a stored number that names none: the first one, as --scene picks it.
    if (!keys::isGarageVehicle(store.getInt(keys::kVehicle))) store.setInt(keys::kVehicle, 1);
    unlockLevelNum = store.getInt(keys::kUnlockedLevel);
    levelNum = 1;
    pageNo = 1;
    unlockLevels(unlockLevelNum);
}

// check is true only from BackButton until backToMenu ends; a level load passes the bar to
// loadSceneWithBar instead.
void Levelselection::update() {
    // Frame-counted on purpose: the bar creeps while the 1-s hand-over runs.
    if (check) loadingbar->setValue(loadingbar->value() + 1.0f);
}

void Levelselection::unlockLevels(int num) {
    // Bounded by both counts: num 16 with 15 buttons clears 15 locks, and zero or less clears
    // none. Locks are only ever hidden here, never shown again.
    for (int i = 0; i < num && i < static_cast<int>(levelButton.size()); ++i) {
        auto& children = levelButton[static_cast<std::size_t>(i)]->transform().children();
        if (children.empty())
            throw platform::MissingReferenceError("level button " + std::to_string(i + 1) +
                                                  " has no lock image");
        children.front()->gameObject().setActive(false);
    }
}

void Levelselection::playClickSound() {
    platform::playOneShotOn(*this, click, platform::AudioChannel::Interface);
}

void Levelselection::LoadLevel(const std::string& levelName) {
    playClickSound();
    int number = 0;
    const char* first = levelName.data();
    const char* last = first + levelName.size();
    auto [end, ec] = std::from_chars(first, last, number);
    // The whole text must be a number: "7" passes, while "7a" stops short of last and an empty
    // name sets ec. A rejected name leaves levelNum and the store as they were.
    if (ec != std::errc{} || end != last) {
        platform::log::warn("Menu", "'{}' is not a level number for the level selection",
                            levelName);
        return;
    }
    levelNum = number;
    platform::log::info("Menu", "{}", levelNum);
    engine().store().setInt(keys::kLevel, levelNum);
    lockDialog->setActive(unlockLevelNum < levelNum);
    nextButtonFunction();
}

void Levelselection::selectlevel() {
    auto& store = engine().store();
    // Level and checkpoint go in one batch, so a new level is not stored with the checkpoint of
    // the old one.
    store.transaction([&](platform::ProgressStore::Batch& b) {
        b.setInt(keys::kLevel, levelNum);
        b.setInt(keys::kCheckPoint, 0);
    });
    if (unlockLevelNum < levelNum) {
        platform::log::info("Menu", "{}", levelNum);
        lockDialog->setActive(true);
    } else {
        lockDialog->setActive(false);
    }
    nextButtonFunction();
}

void Levelselection::nextButtonFunction() {
    playClickSound();
    engine().store().setInt(keys::kCheckPoint, 0);
    // With 15 open, level 15 passes and 16 stops here, before the loading panel appears.
    if (unlockLevelNum < levelNum) {
        lockDialog->setActive(true);
        return;
    }
    loading->setActive(true);
    startSequence(loadLevelScene(levelNum));
}

Sequence Levelselection::loadLevelScene(int number) {
    return platform::loadSceneWithBar(scenes::level(number), loadingbar, loading);
}

void Levelselection::OkButtonClick() {
    playClickSound();
    lockDialog->setActive(false);
}

void Levelselection::BackButton() {
    playClickSound();
    loading->setActive(true);
    check = true;
    startSequence(backToMenu());
}

Sequence Levelselection::backToMenu() {
    co_await platform::wait(kBackSeconds);
    // Showing the menu's script object counts one more opening of the main menu.
    mainMenuScript->setActive(true);
    mainMenuPanel->setActive(true);
    levelSelectionScript->setActive(false);
    levelSelectionPanel->setActive(false);
    loading->setActive(false);
    check = false;
}

void Levelselection::unlocklevelbutton() {
    playClickSound();
    auto& store = engine().store();
    // Raises the stored count by one, say 15 to 16, then rereads it so the lock checks agree with
    // the store. The next onEnable writes kOpenLevels over it.
    store.setInt(keys::kUnlockedLevel, saturatingAdd(store.getInt(keys::kUnlockedLevel), 1));
    unlockLevelNum = store.getInt(keys::kUnlockedLevel);
    unlockLevels(unlockLevelNum);
}

}  // namespace game
