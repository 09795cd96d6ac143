#pragma once
// Manager: the game's link to the social game service. It signs the local player in on its first
// frame ("Login Success" or "Login Failed" in the log, nothing more either way) and offers the
// buttons that open the service's achievements and leaderboard screens, unlock the three
// achievements and post a score. Nothing in the game waits on it: every operation goes to the
// service whether the sign-in worked or not, and every answer is only logged or ignored.

#include <cstdint>

#include "platform/core/component.hpp"

namespace game {

class Manager : public platform::Behaviour<Manager> {
  public:
    /// What PostScore posts, whatever the player has earned.
    static constexpr std::int64_t kPostedScore = 12345;

    void start() override;

    void ShowAchievement();
    void ShowLeaderBoard();
    void unlockachievment();   // the achievement for unlocking a vehicle
    void unlockachievment1();  // ... for finishing the game
    void unlockachievment2();  // ... for the first level
    void PostScore();
    void SwitchScene();
};

}  // namespace game
