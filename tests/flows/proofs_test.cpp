// Every numbered level can be finished: its proof, the winning input the level planner found and
// the repository keeps (data/proofs/levelNN.input), played through the player's own input path
// from the level's first frame on the first bike, reaches the finish on exactly the frame the
// proof's header gives, and the run ends completed. A level edit that changes how the proof
// rides fails here.

#include "app/input_script.hpp"
#include "app/level_planner.hpp"
#include "app/level_session.hpp"
#include "app/timed_input.hpp"
#include "platform/backend/device_input.hpp"
#include "platform/data/json_file.hpp"
#include "platform/store/progress_store.hpp"
#include "riding/motorcycle_controller.hpp"
#include "scenes/level_data.hpp"
#include "support/test_engine.hpp"

namespace {

using game::Motorcycle_Controller;

class EveryLevelsProof : public testing_support::EngineTest,
                         public ::testing::WithParamInterface<int> {};

TEST_P(EveryLevelsProof, RidesToTheFinishOnItsStoredFrame) {
    const int level = GetParam();
    char name[32];
    std::snprintf(name, sizeof name, "proofs/level%02d.input", level);
    const std::filesystem::path proof = platform::dataDirectory() / name;
    const std::optional<int> expected = game::proofFinishFrame(proof);
    ASSERT_TRUE(expected) << proof << " gives no finish frame";
    game::InputScript script = game::InputScript::load(proof);
    const game::LevelData data = game::loadLevelData(level);

    registerGameScenes();
    store().setInt("Level", level);
    store().setInt("Vehicle", 1);
    store().setInt("CheckPoint", 0);
    platform::backend::DeviceInput devices(engine());
    ASSERT_TRUE(engine().scenes().switchNow("Level" + std::to_string(level)));
    int finished = 0;
    const int limit = static_cast<int>(data.timeLimit * 60.0f) + 300;
    const game::TimedInput input(engine(), devices, nullptr, &script, nullptr);
    for (int frame = 0; frame < limit && engine().scenes().activeName() != "Game Over"; ++frame) {
        engine().frame();
        const Motorcycle_Controller* bike = Motorcycle_Controller::instance.get();
        if (!finished && bike && !bike->isControllable && !Motorcycle_Controller::crash)
            finished = static_cast<int>(engine().time().frameCount());
    }
    EXPECT_EQ(finished, *expected) << "the proof no longer rides as it did when it was found";
    EXPECT_EQ(store().getString("GameOver"), "LevelComplete");
    EXPECT_EQ(store().getInt("Earning"), 150);
    EXPECT_GT(store().getInt("Time"), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevelsProof, ::testing::Range(1, 16));

}  // namespace

namespace {

// Holding only the throttle is how a newcomer rides: it finishes the first two levels and none
// after them (each of those asks for lean, braking or a wheelie somewhere).
class ThrottleAlone : public ::testing::TestWithParam<int> {};

TEST_P(ThrottleAlone, FinishesOnlyTheFirstTwoLevels) {
    const int level = GetParam();
    game::LevelSession s(platform::dataDirectory() / game::levelFileName(level));
    const int limit = static_cast<int>(s.timeLimit() * 60.0f) + 300;
    while (s.state() == game::RideState::Riding && s.frame() < limit)
        s.step(game::RidingKeys{.throttle = true});
    EXPECT_EQ(s.state() == game::RideState::Finished, level <= 2) << "level " << level;
}

INSTANTIATE_TEST_SUITE_P(Levels, ThrottleAlone, ::testing::Range(1, 16));

}  // namespace
