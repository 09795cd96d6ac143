// The course's best run rides again as its ghost, and its results play the run back: the course
// autopilot rides course 1 twice the same way, and the second time a translucent bicycle and
// rider ride where the bicycle does and the gap shows at each course checkpoint; no ghost rides
// from a checkpoint or with it switched off; WATCH REPLAY on the course results plays the run
// (with no ghost in it) and comes back to the same results, the progress as it was.

#include <gmock/gmock.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/time.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/store/progress_store.hpp"
#include "platform/ui/widgets.hpp"
#include "progress/best_times.hpp"
#include "records/ghost.hpp"
#include "records/replay_player.hpp"
#include "records/ride_state.hpp"
#include "riding/motorcycle_controller.hpp"
#include "settings/settings_service.hpp"
#include "support/ghost_fixture.hpp"

namespace {

using game::GhostRider;

class CourseGhost : public testing_support::GhostFixture {
  protected:
    CourseGhost() : GhostFixture("Gameplay", 50 * 240) {}

    /// The largest distance between a ghost part and the same part of the ridden bicycle.
    static float furthestPart(const GhostRider& ghost) {
        const game::Motorcycle_Controller* bike = game::Motorcycle_Controller::instance.get();
        if (!bike) return -1.0f;
        const game::BodyRefs bodies = game::bikeBodies(bike->gameObject());
        const auto& parts = ghost.gameObject().transform().children();
        if (parts.size() != bodies.size()) return -1.0f;
        float worst = 0.0f;
        for (std::size_t i = 0; i < parts.size(); ++i)
            worst = std::max(
                worst, glm::distance(parts[i]->position(), bodies[i]->transform().position()));
        return worst;
    }
};

TEST_F(CourseGhost, TheBestRunRidesBesideTheBicycleWithTheGapAtEachCheckpoint) {
    ASSERT_EQ(open(), nullptr) << "no best run yet";
    ride();
    const int best = store().getInt("CourseBestTime1");
    ASSERT_GT(best, 0);
    GhostRider* ghost = open();
    ASSERT_NE(ghost, nullptr);
    ASSERT_GT(ghost->partCount(), 5u) << "the bicycle's and the rider's bodies";
    EXPECT_GE(ghost->splits.size(), 3u) << "the best run's course checkpoints";

    std::set<std::string> gaps;
    int riding = 0, covered = 0;
    glm::vec3 firstAt{0.0f}, lastAt{0.0f};
    ride([&] {
        if (platform::GameObject* gap = engine().scenes().active().find("GhostGapText"))
            gaps.insert(gap->getComponent<platform::Text>()->text);
        const game::Motorcycle_Controller* bike = game::Motorcycle_Controller::instance.get();
        if (!bike || !bike->isControllable) return;
        const glm::vec3 at = ghost->gameObject().transform().children()[0]->position();
        if (riding++ == 0) firstAt = at;
        lastAt = at;
        // The same ride on the same step clock: the time behind the objective panel is no lead.
        const float apart = furthestPart(*ghost);
        if (apart >= 0.0f && apart < 0.1f) ++covered;
    });
    ASSERT_GT(riding, 300);
    EXPECT_GT(glm::distance(firstAt, lastAt), 20.0f) << "the ghost rides the course";
    EXPECT_GE(covered, riding * 9 / 10) << "the ghost keeps within a hand of the bicycle";
    // The checkpoints by the run's steps; the finish by the course's clock, which may count a
    // frame or two more or less than the steps before the OK.
    const std::string finish =
        "FINISH  " + game::formatGap(store().getInt("LastRidingTime") - best);
    EXPECT_THAT(gaps,
                testing::IsSupersetOf(std::vector<std::string>{
                    "CHECKPOINT 1  +0.00", "CHECKPOINT 2  +0.00", "CHECKPOINT 3  +0.00", finish}));

    // Translucent copies of the bicycle's look, casting no shadow.
    ghost = open();
    ASSERT_NE(ghost, nullptr);
    frames(1);  // its parts are built as it starts
    int looks = 0;
    for (const platform::Transform* part : ghost->gameObject().transform().children())
        for (const platform::Transform* look : part->children()) {
            const auto* r = look->gameObject().getComponent<platform::MeshRenderer>();
            ASSERT_NE(r, nullptr) << look->gameObject().name;
            ++looks;
            EXPECT_FLOAT_EQ(r->color.a, GhostRider::kAlpha) << look->gameObject().name;
            EXPECT_FALSE(r->castsShadow) << look->gameObject().name;
        }
    EXPECT_GT(looks, 5) << "the bicycle's frame, wheels and rider";
    EXPECT_EQ(log_.errors(), 0);
}

TEST_F(CourseGhost, NoGhostRidesFromACheckpointOrWhenItIsSwitchedOff) {
    open();
    ride();
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(open(1), nullptr) << "a run from a checkpoint races nobody";
    game::PlayerSettings s = game::SettingsService::get().current();
    s.ghost = false;
    game::SettingsService::get().apply(s);
    EXPECT_EQ(open(), nullptr) << "the ghost is switched off";
}

TEST_F(CourseGhost, WatchReplayPlaysTheRunAndComesBackToTheSameResults) {
    open();
    ride();  // the course's best: the next ride has a ghost, its playback none
    open();
    ride();
    ASSERT_EQ(store().getInt("CourseRun"), 1);
    platform::GameObject* complete = engine().find("LevelCompletePanel");
    ASSERT_TRUE(complete && complete->activeInHierarchy()) << "the course's results";
    const auto before = store().all();
    const int total = store().getInt("TotalEarning");
    ASSERT_GT(total, 0);

    press("WatchReplayButton");
    game::ReplayPlayer* player = game::ReplayPlayer::current();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->replay().scene, "Gameplay");
    EXPECT_EQ(player->replay().level, 1);
    bool ghostSeen = false;
    while (player->playNextFrame())
        ghostSeen = ghostSeen || engine().scenes().active().find("Ghost") != nullptr;
    EXPECT_EQ(player->failure(), "");
    EXPECT_FALSE(ghostSeen) << "a playback rides against no ghost";
    player->leave();
    player->runFrame(1.0 / 60);
    frames(3);

    EXPECT_EQ(engine().scenes().activeName(), "Game Over");
    complete = engine().find("LevelCompletePanel");
    EXPECT_TRUE(complete && complete->activeInHierarchy()) << "the course's results again";
    EXPECT_NE(engine().find("WatchReplayButton"), nullptr);
    EXPECT_EQ(store().getInt("TotalEarning"), total) << "paid once";
    EXPECT_EQ(store().all(), before) << "the progress untouched";
}

}  // namespace
