/*
 * Ranks a riding time against three limits and measures how far the next better one is. The
 * limits, given in seconds, go through hundredthsOf, the same rounding riding times get, so that
 * whole numbers are compared.
 */
#include "progress/medals.hpp"

#include "progress/best_times.hpp"

namespace game {

int medalTime(Medal medal, const MedalThresholds& medals) {
    switch (medal) {
        case Medal::Gold:
            return hundredthsOf(medals.gold);
        case Medal::Silver:
            return hundredthsOf(medals.silver);
        case Medal::Bronze:
            return hundredthsOf(medals.bronze);
        case Medal::None:
            break;
    }
    return 0;
}

// Tries the fastest limit first, so the first match is the best medal; starting from bronze would
// hand bronze to a gold run. This counts on gold <= silver <= bronze.
Medal medalFor(int hundredths, const MedalThresholds& medals) {
    // Compared as shown: a run that reads 30.00 wins a gold of 30 s.
    for (Medal m : {Medal::Gold, Medal::Silver, Medal::Bronze})
        if (hundredths <= medalTime(m, medals)) return m;
    return Medal::None;
}

std::optional<Medal> nextMedal(Medal won) {
    switch (won) {
        case Medal::None:
            return Medal::Bronze;
        case Medal::Bronze:
            return Medal::Silver;
        case Medal::Silver:
            return Medal::Gold;
        case Medal::Gold:
            break;
    }
    return std::nullopt;
}

std::optional<int> gapToNextMedal(int hundredths, const MedalThresholds& medals) {
    const auto next = nextMedal(medalFor(hundredths, medals));
    if (!next) return std::nullopt;
    // With silver at 35 s, a bronze run of 3620 gets 3620 - 3500 = 120. The gap is above 0, since
    // medalFor has just found the run slower than this limit.
    return hundredths - medalTime(*next, medals);
}

const char* medalName(Medal medal) {
    switch (medal) {
        case Medal::Gold:
            return "GOLD";
        case Medal::Silver:
            return "SILVER";
        case Medal::Bronze:
            return "BRONZE";
        case Medal::None:
            break;
    }
    return "";
}

}  // namespace game
