// The ghost of a level's best run: the autopilot rides Level 1 twice the same way, and the
// second time the ghost rides exactly where the bike does and shows a zero gap at each
// checkpoint and at the finish. No ghost rides a run from a checkpoint, or with it switched off.

#include <gmock/gmock.h>

#include <map>
#include <set>

#include "platform/core/engine.hpp"
#include "platform/core/time.hpp"
#include "platform/store/progress_store.hpp"
#include "platform/ui/widgets.hpp"
#include "records/ghost.hpp"
#include "records/replay_library.hpp"
#include "records/replay_recorder.hpp"
#include "records/ride_state.hpp"
#include "riding/motorcycle_controller.hpp"
#include "settings/settings_service.hpp"
#include "support/ghost_fixture.hpp"

namespace {

using game::GhostRider;

class GhostRide : public testing_support::GhostFixture {
  protected:
    GhostRide() : GhostFixture("Level1", 50 * 90) {}
};

TEST_F(GhostRide, TheBestRunRidesBesideTheBikeAndShowsTheGapAtEachCheckpoint) {
    EXPECT_EQ(open(), nullptr) << "no best run yet";
    ride();
    const int best = store().getInt("BestTime1");
    ASSERT_GT(best, 0);

    GhostRider* ghost = open();
    ASSERT_NE(ghost, nullptr);
    platform::GameObject& ghostObject = ghost->gameObject();
    ASSERT_GT(ghost->partCount(), 5u) << "the bike's and the rider's bodies";
    // Every second step's poses are kept; between them the ghost glides from one to the next.
    float furthest = 0.0f;  // the ghost's part furthest from the bike's same part
    int compared = 0, exact = 0;
    std::set<std::string> gaps;
    ride([&] {
        if (platform::GameObject* gap = engine().scenes().active().find("GhostGapText"))
            gaps.insert(gap->getComponent<platform::Text>()->text);
        game::Motorcycle_Controller* bike = game::Motorcycle_Controller::instance.get();
        if (!bike || !bike->isControllable) return;
        const game::BodyRefs bodies = game::bikeBodies(bike->gameObject());
        const auto& parts = ghostObject.transform().children();
        ASSERT_EQ(parts.size(), bodies.size());
        // Up to the best run's last kept poses (it ends at the finish).
        const platform::GameObject* records = engine().scenes().active().find("RunRecords");
        const auto* recorder = records ? records->getComponent<game::ReplayRecorder>() : nullptr;
        const std::size_t kept = ghost->track.sampleCount() * ghost->track.stepsPerSample;
        if (!recorder || recorder->steps() + ghost->track.stepsPerSample >= kept) return;
        ++compared;
        float worst = 0.0f;
        for (std::size_t i = 0; i < parts.size(); ++i)
            worst = std::max(
                worst, glm::distance(parts[i]->position(), bodies[i]->transform().position()));
        furthest = std::max(furthest, worst);
        if (worst < 1e-4f) ++exact;
    });
    ASSERT_GT(compared, 300);
    EXPECT_GE(exact, compared * 2 / 5) << "the same ride: on each kept step the ghost covers the "
                                          "bike exactly (a step early or late, it never would)";
    EXPECT_LT(furthest, 0.1f) << "between kept steps it stays within a hand's width";
    EXPECT_THAT(gaps, testing::IsSupersetOf({"CHECKPOINT 1  +0.00", "FINISH  +0.00"}));
    EXPECT_EQ(store().getInt("BestTime1"), best);
}

// The gap says which way the ride stands against the ghost: ahead it is negative and green,
// behind it positive and red, at each checkpoint and at the finish. The same ride each time,
// raced against its own best moved half a second later (the ride is ahead) or earlier (behind).
TEST_F(GhostRide, TheGapSaysWhetherTheRideIsAheadOrBehind) {
    open();
    ride();
    const int best = store().getInt("BestTime1");
    ASSERT_GT(best, 0);
    struct Race {
        const char* what;
        int ghostLaterBy;  // hundredths
        const char* gap;
        bool green;
    };
    const Race races[] = {{"ahead", 50, "-0.50", true}, {"behind", -50, "+0.50", false}};
    for (const Race& race : races) {
        SCOPED_TRACE(race.what);
        GhostRider* ghost = open();
        ASSERT_NE(ghost, nullptr);
        ASSERT_GE(ghost->splits.size(), 2u);
        const int steps = race.ghostLaterBy / 2;  // a step is 0.02 s
        for (std::uint32_t& split : ghost->splits)
            split = static_cast<std::uint32_t>(split + steps);
        ghost->bestHundredths = best + race.ghostLaterBy;
        std::map<std::string, glm::vec4> shown;  // each gap text with its colour
        ride([&] {
            platform::GameObject* gap = engine().scenes().active().find("GhostGapText");
            if (!gap) return;
            const auto* text = gap->getComponent<platform::Text>();
            shown[text->text] = text->color;
        });
        for (const char* at : {"CHECKPOINT 1", "CHECKPOINT 2", "FINISH"}) {
            const std::string expected = std::string(at) + "  " + race.gap;
            ASSERT_EQ(shown.count(expected), 1u) << expected;
            const glm::vec4 c = shown[expected];
            EXPECT_EQ(c.g > c.r, race.green) << expected << " is " << (c.g > c.r ? "green" : "red");
        }
    }
}

TEST_F(GhostRide, NoGhostRidesFromACheckpointOrWhenItIsSwitchedOff) {
    open();
    ride();
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(open(1), nullptr) << "a run from a checkpoint races nobody";
    game::PlayerSettings s = game::SettingsService::get().current();
    s.ghost = false;
    game::SettingsService::get().apply(s);
    EXPECT_EQ(open(), nullptr);
}

// A new best time and its ghost are kept together or not at all. Each fault is planted as a
// folder where a file of the best run must go: where the new run is staged (it cannot be
// written: the best time is not raised, the player is told, the old best and its ghost stay),
// or the best's own place (the staged run stays staged, and is the ghost of the new time).
TEST_F(GhostRide, ANewBestTimeIsKeptOnlyWithItsGhost) {
    open();
    ride();
    const int ridden = store().getInt("BestTime1");
    ASSERT_GT(ridden, 0);
    const game::ReplayLibrary library = game::ReplayLibrary::beside(store());
    const game::RunKey level1{game::RunKey::Kind::Level, 1};
    // An older best, slower than the autopilot's ride, with its own ghost.
    game::Replay older = game::Replay::load(library.best(level1));
    older.ridingHundredths = ridden + 500;
    struct Case {
        const char* what;
        std::filesystem::path planted;
        int bestAfter;  // the best time, and the time of the ghost, after the ride
        bool told;
    };
    const Case cases[] = {
        {"the new run cannot be staged", library.stagedBest(level1), ridden + 500, true},
        {"the staged run cannot take the best's place", library.best(level1), ridden, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(library.folder());
        older.save(library.best(level1));
        store().setInt("BestTime1", ridden + 500);
        // A folder with something in it: nothing the game does takes it away.
        const auto plant = [&] { std::filesystem::create_directories(c.planted / "kept"); };
        if (c.planted == library.stagedBest(level1)) plant();
        ASSERT_NE(open(), nullptr);
        if (c.planted == library.best(level1)) {
            std::filesystem::remove(c.planted);
            plant();
        }
        ride();
        EXPECT_EQ(store().getInt("BestTime1"), c.bestAfter);
        EXPECT_EQ(store().getInt("LastRunNewBest"), c.bestAfter == ridden ? 1 : 0);
        std::filesystem::remove_all(c.planted);
        GhostRider* ghost = open();
        ASSERT_NE(ghost, nullptr) << "the best time has its ghost";
        EXPECT_EQ(ghost->bestHundredths, c.bestAfter);
        int told = 0;
        for (const platform::Notice& n : engine().app().notices())
            told += n.text.rfind("Replays cannot be saved: ", 0) == 0;
        EXPECT_EQ(told, c.told ? 1 : 0);
        EXPECT_TRUE(std::filesystem::exists(library.lastRun())) << "the run itself is kept";
    }
}

}  // namespace
