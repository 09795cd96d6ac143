// The course checkpoint registry: what it remembers goes with its scene, and Reset reloads the
// open scene by its build position, leaving the stored checkpoint as it is.

#include <gtest/gtest.h>

#include "course/checkpoint.hpp"
#include "platform/store/progress_store.hpp"
#include "support/test_engine.hpp"

namespace {

class Cameras : public testing_support::EngineTest {};

TEST_F(Cameras, CheckpointRegistryEmptiesWithItsSceneAndResetReloadsByPosition) {
    engine().scenes().registerScene("Plain", [](platform::Scene&) {});
    int builds = 0;
    engine().scenes().registerScene("Course", [&](platform::Scene& s) {
        ++builds;
        s.createObject("CP1").addComponent<game::Checkpoint>();
        s.createObject("CP2").addComponent<game::Checkpoint>();
    });
    ASSERT_TRUE(engine().scenes().switchNow("Plain"));
    EXPECT_FALSE(game::Checkpoint::lastPoint);
    ASSERT_TRUE(engine().scenes().switchNow("Course"));
    EXPECT_EQ(&game::Checkpoint::instance->gameObject(), engine().find("CP2"));
    game::Checkpoint::lastPoint = *engine().find("CP1");
    store().setInt("CheckPoint", 3);
    game::Checkpoint::instance->Reset();
    frames(1);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(store().getInt("CheckPoint"), 3);
    EXPECT_FALSE(game::Checkpoint::lastPoint) << "the passed volume went with its scene";
    engine().scenes().loadScene("Plain");
    frames(1);
    EXPECT_FALSE(game::Checkpoint::lastPoint);
}

}  // namespace
