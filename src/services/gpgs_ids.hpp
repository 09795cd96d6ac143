#pragma once
// GPGSIds: the identifiers the social game service issued for this game's leaderboard and
// achievements, read from data/settings.json once, when first used.

#include <string>

#include "services/service_settings.hpp"

namespace game {

class GPGSIds {
  public:
    static const std::string& leaderboard_score() { return ids().leaderboard_score; }
    static const std::string& achievement_level_1() { return ids().achievement_level_1; }
    static const std::string& achievement_car_unlocked() { return ids().achievement_car_unlocked; }
    static const std::string& achievement_finish_game() { return ids().achievement_finish_game; }

  private:
    static const SocialIds& ids() { return serviceSettings().social; }
};

}  // namespace game
