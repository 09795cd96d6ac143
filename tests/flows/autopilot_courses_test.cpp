// Every course level can be ridden to its end with its points target: the course autopilot
// presses OK on the objective panel as a player would, rides the chosen bicycle, picks up the
// points on its line and reaches the end volume before the time runs out.

#include "course/get_points.hpp"
#include "course/hud_camera_script.hpp"
#include "platform/store/progress_store.hpp"
#include "riding/autopilot.hpp"
#include "support/test_engine.hpp"

namespace {

class EveryCourse : public testing_support::EngineTest,
                    public ::testing::WithParamInterface<int> {};

TEST_P(EveryCourse, AutopilotCompletesItWithItsPointsTarget) {
    const int level = GetParam();
    registerGameScenes();
    store().setInt("Level", level);
    store().setInt("Vehicle", 1);
    store().setInt("CheckPoint", 0);
    ASSERT_TRUE(engine().scenes().switchNow("Gameplay"));
    int target = 0, points = 0;
    for (int frame = 0; frame < 60 * 240 && engine().scenes().activeName() != "Game Over";
         ++frame) {
        engine().frame();
        game::Autopilot::attachToOpenScene();
        if (auto* manager = game::HudCameraScript::instance.get()) target = manager->scoress;
        if (auto* p = game::GetPoints::instance.get()) points = p->score;
    }
    EXPECT_EQ(engine().scenes().activeName(), "Game Over");
    EXPECT_EQ(store().getString("GameOver"), "LevelComplete");
    EXPECT_EQ(store().getInt("Earning"), 300);
    EXPECT_GT(target, 0);
    EXPECT_GE(points, target);
    EXPECT_EQ(store().getInt("CourseRun"), 1);
}

INSTANTIATE_TEST_SUITE_P(Courses, EveryCourse, ::testing::Range(1, 16));

}  // namespace
