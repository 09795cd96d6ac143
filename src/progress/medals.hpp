#pragma once
// Medals: a finished run's riding time against a level's gold, silver and bronze times, and how
// far the next better medal is. Times are hundredths of a second, as the game shows them.

#include <optional>

namespace game {

enum class Medal { None, Bronze, Silver, Gold };

/// The riding times that win each medal, in seconds (gold is the fastest): a run of at most a
/// medal's time wins it.
struct MedalThresholds {
    float gold = 0.0f;
    float silver = 0.0f;
    float bronze = 0.0f;
};

/// The best medal a run of `hundredths` wins.
Medal medalFor(int hundredths, const MedalThresholds& medals);

/// The next better medal than `won` (none after gold).
std::optional<Medal> nextMedal(Medal won);

/// How many hundredths a run of `hundredths` must lose to win the next better medal; none when it
/// won gold.
std::optional<int> gapToNextMedal(int hundredths, const MedalThresholds& medals);

/// "GOLD", "SILVER", "BRONZE", or "" for none.
const char* medalName(Medal medal);

/// A medal's time in hundredths.
int medalTime(Medal medal, const MedalThresholds& medals);

}  // namespace game
