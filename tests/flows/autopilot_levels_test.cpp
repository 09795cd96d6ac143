// Every numbered level can be ridden from its start to its finish: the autopilot, working the
// same riding buttons a player has, completes each one on the first bike.

#include "platform/store/progress_store.hpp"
#include "riding/autopilot.hpp"
#include "support/test_engine.hpp"

namespace {

class EveryLevel : public testing_support::EngineTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryLevel, AutopilotRidesItToTheFinish) {
    const int level = GetParam();
    registerGameScenes();
    store().setInt("Level", level);
    store().setInt("Vehicle", 1);
    ASSERT_TRUE(engine().scenes().switchNow("Level" + std::to_string(level)));
    for (int frame = 0; frame < 60 * 120 && engine().scenes().activeName() != "Game Over";
         ++frame) {
        engine().frame();
        game::Autopilot::attachToOpenScene();
    }
    EXPECT_EQ(store().getString("GameOver"), "LevelComplete");
    EXPECT_EQ(store().getInt("Earning"), 150);
    EXPECT_GT(store().getInt("Time"), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Range(1, 16));

}  // namespace
