/*
 * Polls the run's ending each frame until it is no longer empty, then plays the matching clip at
 * most once.
 */
#include "scenes/ending_stings.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "progress/run_result.hpp"
#include "scenes/sound_bank.hpp"

namespace game {

void EndingStings::update() {
    // Calling an empty std::function would throw, so an unset `ending` just keeps the component
    // quiet.
    if (played_ || !ending) return;
    const std::string how = ending();
    if (how.empty()) return;
    played_ = true;  // the first ending is the one heard: a crash after the finish stays quiet
    // An ending that matches none of the three gives null: nothing sounds, and played_ already
    // stops further polling.
    const platform::ClipRef* sting = how == gameover::kLevelComplete ? &finish
                                     : how == gameover::kCrash       ? &crash
                                     : how == gameover::kTimeUp      ? &timeUp
                                                                     : nullptr;
    // The second test skips a clip that was not set.
    if (sting && *sting) platform::playOneShotOn(*this, *sting, platform::AudioChannel::Effects);
}

void addEndingStings(platform::GameObject& managerObject, std::function<std::string()> ending) {
    auto& stings = managerObject.addComponent<EndingStings>();
    stings.ending = std::move(ending);
    stings.finish = soundBank().finishSting;
    stings.crash = soundBank().crashSting;
    stings.timeUp = soundBank().timeUpSting;
}

}  // namespace game
