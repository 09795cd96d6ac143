// Stored counters and sums stop at the int limits: money never wraps into a debt, a count at the
// limit stays there (and the sanitizer build does not abort on the overflow).

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

#include "menus/menu_fixture.hpp"
#include "progress/counters.hpp"
#include "progress/keys.hpp"

namespace {

namespace keys = game::keys;
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(SaturatingCounters, StopAtTheLimitsAndAreExactInside) {
    struct Case {
        std::int32_t a, b, sum, difference;
    };
    // kMin lies one further from zero than kMax, so 0 - kMin passes the limit and stops at kMax,
    // while -1 - kMin is exactly kMax without stopping. Likewise kMax + kMin is a plain -1:
    // opposite signs never overflow a sum, only a difference.
    const Case cases[] = {
        {2, 3, 5, -1},
        {kMax, 1, kMax, kMax - 1},
        {kMax - 50, 100, kMax, kMax - 150},
        {kMin, -1, kMin, kMin + 1},
        {0, kMin, kMin, kMax},
        {-1, kMin, kMin, kMax},
        {kMin, kMax, -1, kMin},
        {kMax, kMin, -1, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " and " + std::to_string(c.b));
        EXPECT_EQ(game::saturatingAdd(c.a, c.b), c.sum);
        EXPECT_EQ(game::saturatingSub(c.a, c.b), c.difference);
    }
}

class CountersAtTheLimit : public menu_testing::MenuTest {};

TEST_F(CountersAtTheLimit, EveryScreenThatCountsStopsThere) {
    struct Case {
        const char* what;
        const char* key;
        std::function<void()> act;
    };
    // Each act brings one counter to its limit and then has a screen add to it; the key names the
    // counter read back afterwards.
    const Case cases[] = {
        {"the main menu counts an opening", keys::kShowRateDialog,
         [this] {
             // Written before the menu opens, because the opening itself is what counts.
             store().setInt(keys::kShowRateDialog, kMax);
             openMenu();
         }},
        {"free cash in the garage", keys::kTotalEarning,
         [this] {
             // Starting 50 short makes the reward cross the limit instead of starting on it; a
             // reward under 50 would fail the check.
             store().setInt(keys::kTotalEarning, kMax - 50);
             openMenu();
             goToGarage();
             frames(1);
             press("FreeCashButton");
             press("WatchVideoButton");
         }},
        {"the level selection's unlock button", keys::kUnlockedLevel,
         [this] {
             openMenu();
             goToLevels();
             // The limit is stored once the level screen is already open, so the button has to
             // work from the value in the store at that moment.
             store().setInt(keys::kUnlockedLevel, kMax);
             levels().unlocklevelbutton();
         }},
        {"the results screen opens the next level", keys::kUnlockedLevel,
         [this] {
             // The finished level is itself at the limit, so the number of the next one cannot be
             // had by simply adding one.
             store().transaction([](platform::ProgressStore::Batch& b) {
                 b.setInt(keys::kLevel, kMax);
                 b.setInt(keys::kUnlockedLevel, kMax);
                 b.setString(keys::kGameOver, "LevelComplete");
             });
             registerGameScenes();
             // A failed ASSERT returns from this lambda only; the loop still goes on to its check.
             ASSERT_TRUE(engine().scenes().switchNow("Game Over"));
             frames(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        relaunch(true);
        c.act();
        // Compared with the exact limit, so a wrapped negative and a sum that stopped short both
        // fail.
        EXPECT_EQ(stored(c.key), kMax);
    }
}

}  // namespace
