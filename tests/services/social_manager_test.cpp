// The social manager: it signs in on its first frame and logs how that went; its buttons go to the
// service whatever the sign-in gave, each press a report of its own; the score is always 12345,
// to a leaderboard of its own; the scene switch loads "Test".

#include <gmock/gmock.h>

#include "services/gpgs_ids.hpp"
#include "services/service_settings.hpp"
#include "services/social_manager.hpp"
#include "services_fixture.hpp"

namespace {

using game::GPGSIds;
using game::Manager;

// Puts a manager on an object named "Social", presses its buttons by calling its methods and
// compares the calls recorded by the scripted social service. The sign-in runs by itself once the
// scene is open, so its answer must be chosen before openWithManager(), and its recorded call
// cleared before the buttons are checked.
class SocialManager : public services_testing::ServicesTest {
  protected:
    Manager& manager() { return *engine().find("Social")->getComponent<Manager>(); }
    void openWithManager() {
        open("Menu", [](platform::Scene& s) { s.createObject("Social").addComponent<Manager>(); });
        // A second frame, as open() has already run one; the sign-in and its log line are looked
        // at after both.
        frames(1);
    }
};

TEST_F(SocialManager, SignsInOnItsFirstFrameAndLogsTheOutcome) {
    struct Case {
        bool success;
        const char* log;
    };
    for (const Case c : {Case{true, "Login Success"}, Case{false, "Login Failed"}}) {
        SCOPED_TRACE(c.log);
        social->signInAnswer = c.success;
        // The service and the log outlast the scene, so without clearing, the second pass would
        // list two sign-ins.
        social->calls.clear();
        log_.clear();
        openWithManager();
        EXPECT_THAT(social->calls, testing::ElementsAre("authenticate"));
        EXPECT_TRUE(log_.contains("Social", c.log));
    }
}

TEST_F(SocialManager, ButtonsGoToTheServiceWhateverTheSignInGave) {
    social->signInAnswer = false;
    openWithManager();
    social->calls.clear();
    manager().ShowAchievement();
    manager().ShowLeaderBoard();
    // Pressed twice to show that a repeated unlock is reported again and not held back.
    manager().unlockachievment();
    manager().unlockachievment();
    // The numbers in the names are no guide to the achievement: this one reports the finished game
    // and unlockachievment2 reports level 1.
    manager().unlockachievment1();
    manager().unlockachievment2();
    manager().PostScore();
    manager().PostScore();
    const std::string score =
        "reportScore 12345 " + game::serviceSettings().social.postScoreLeaderboard;
    EXPECT_THAT(social->calls,
                testing::ElementsAre(
                    "showAchievementsUI", "showLeaderboardUI",
                    "reportProgress " + GPGSIds::achievement_car_unlocked() + " 100",
                    "reportProgress " + GPGSIds::achievement_car_unlocked() + " 100",
                    "reportProgress " + GPGSIds::achievement_finish_game() + " 100",
                    "reportProgress " + GPGSIds::achievement_level_1() + " 100", score, score));
    EXPECT_TRUE(log_.contains("Social", "Achievements"));
    // Guards the comparison above: with equal ids it could not tell which leaderboard received the
    // score.
    EXPECT_NE(game::serviceSettings().social.postScoreLeaderboard, GPGSIds::leaderboard_score());
    // Gives the answers to the reports a frame to arrive before the errors are counted.
    frames(1);
    EXPECT_EQ(log_.errors(), 0) << "the answers are ignored";
}

TEST_F(SocialManager, SwitchSceneLoadsTheTestScene) {
    // Registered first, so that the name the manager asks for can be loaded.
    engine().scenes().registerScene("Test", services_testing::addServiceObjects);
    openWithManager();
    manager().SwitchScene();
    frames(6);
    EXPECT_EQ(engine().scenes().activeName(), "Test");
}

}  // namespace
