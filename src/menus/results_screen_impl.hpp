#pragma once
// The opening steps of the results controllers (included by results_screen.hpp).

#include "platform/core/engine.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/counters.hpp"
#include "progress/keys.hpp"
#include "progress/run_result.hpp"

namespace game::results {

template <class Screen>
bool open(Screen& s) {
    auto& store = platform::engine().store();
    s.totalEarning = payOut();
    textOn(s.timeTxt).text = timeText(store.getInt(keys::kTime));
    textOn(s.earningTxt).text = earningText(store.getInt(keys::kEarning));

    // Each test reads the key anew, as the result could be changed by what a panel shows.
    if (store.getString(keys::kGameOver) == gameover::kTimeUp) {
        s.playCrashSound();
        s.timeUp->setActive(true);
    }
    if (store.getString(keys::kGameOver) == gameover::kCrash) {
        s.playCrashSound();
        s.crash->setActive(true);
    }
    if (store.getString(keys::kGameOver) == gameover::kLevelComplete) {
        s.playCompleteSound();
        const int level = store.getInt(keys::kLevel);
        const int unlocked = store.getInt(keys::kUnlockedLevel);
        if (unlocked == level) store.setInt(keys::kUnlockedLevel, saturatingAdd(unlocked, 1));
        if (level > 0 && level % 3 == 0 && store.getInt(keys::kRateUs) == 0)
            s.dialog->setActive(true);
        s.levelComplete->setActive(true);
    }
    return s.timeUp->activeSelf() || s.crash->activeSelf() || s.levelComplete->activeSelf();
}

}  // namespace game::results
