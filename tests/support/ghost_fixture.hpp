#pragma once
// A riding scene (a numbered level or the courses' scene) and the ghost of its best run, on
// frames of one fixed step each: every ride meets the same steps at the same frames, so the
// autopilot rides the same run each time (frames of 1/60 s would start each ride at another
// point of the step clock, and the autopilot decides once a frame).

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <utility>

#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/store/progress_store.hpp"
#include "records/ghost.hpp"
#include "support/test_engine.hpp"

namespace testing_support {

class GhostFixture : public EngineTest {
  protected:
    static constexpr double kStep = platform::Time::kFixedDeltaTime;

    /// `scene` with the first of its levels and the first bike; a ride of it reaches the
    /// results within `limitFrames`.
    GhostFixture(std::string scene, int limitFrames)
        : scene_(std::move(scene)), limitFrames_(limitFrames) {
        registerGameScenes();
        store().setInt("Level", 1);
        store().setInt("Vehicle", 1);
    }
    /// The scene opened from `checkPoint`; its ghost, if it has one.
    game::GhostRider* open(int checkPoint = 0) {
        store().setInt("CheckPoint", checkPoint);
        EXPECT_TRUE(engine().scenes().switchNow(scene_));
        engine().frame(kStep);
        platform::GameObject* ghost = engine().scenes().active().find("Ghost");
        return ghost ? ghost->getComponent<game::GhostRider>() : nullptr;
    }
    /// The autopilot rides the open scene to its results; `eachFrame` runs after every frame
    /// while the scene is open.
    void ride(const std::function<void()>& eachFrame = {}) {
        rideToResults(limitFrames_, kStep, eachFrame);
        ASSERT_EQ(store().getString("GameOver"), "LevelComplete");
    }

  private:
    std::string scene_;
    int limitFrames_;
};

}  // namespace testing_support
