#pragma once
// Stored counters and sums (money, the level counters, the menu's opening count) stop at the
// limits of a stored int instead of wrapping: a player's savings never turn into a debt, and a
// counter at its limit stays there.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

/// a + b, held to the range of a stored int.
constexpr std::int32_t saturatingAdd(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

/// a - b, held to the range of a stored int.
constexpr std::int32_t saturatingSub(std::int32_t a, std::int32_t b) {
    const std::int64_t difference = static_cast<std::int64_t>(a) - b;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(difference, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
}

}  // namespace game
