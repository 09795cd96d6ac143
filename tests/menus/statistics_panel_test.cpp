// The main menu's statistics: the counters as the runs left them, the levels with a best time
// and the medals those times won.

#include <gmock/gmock.h>

#include "menus/menu_fixture.hpp"
#include "records/record_labels.hpp"

namespace {

class StatisticsPanelTest : public menu_testing::MenuTest {};

TEST_F(StatisticsPanelTest, ShowsTheCountersBestTimesAndMedals) {
    store().setInt("StatRuns", 7);
    store().setInt("StatFinishes", 3);
    store().setInt("StatCrashes", 2);
    store().setInt("StatTimeUps", 1);
    store().setInt("StatDistance", 12345);
    store().setInt("StatTimePlayed", 13126);
    store().setInt("BestTime1", 3900);  // gold
    store().setInt("BestTime2", 5500);  // bronze
    store().setInt("BestTime3", 9900);  // no medal
    store().setInt("BestTime5", 2000);  // a level without medal times
    openMenu();
    auto& panel = component<game::StatisticsPanel>("StatsPanel");
    const game::MedalThresholds medals{.gold = 40.0f, .silver = 50.0f, .bronze = 60.0f};
    panel.levelMedals.assign(15, medals);
    panel.levelMedals[4].reset();

    press("StatsButton");
    ASSERT_TRUE(shown("StatsPanel"));
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < panel.lines().size(); ++i)
        lines.push_back(
            engine().find("StatsLine" + std::to_string(i))->getComponent<platform::Text>()->text);
    EXPECT_THAT(lines,
                testing::ElementsAre("RUNS  7", "FINISHES  3", "CRASHES  2", "TIME UPS  1",
                                     "DISTANCE RIDDEN  12.3 km", "TIME RIDDEN  2:11",
                                     "BEST TIMES  4 OF 15", "MEDALS  1 GOLD  0 SILVER  1 BRONZE"));
    press("StatsBackButton");
    EXPECT_FALSE(shown("StatsPanel"));
}

}  // namespace
