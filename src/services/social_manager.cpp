/*
 * Forwards the sign-in and each button press to the social game service. Nothing is kept between
 * calls: each operation that needs the service fetches it again through service() and does nothing
 * more when that gives null. The sign-in result goes to the log and is not remembered, so the
 * buttons cannot depend on it.
 */
#include "services/social_manager.hpp"

#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/outside_services.hpp"
#include "services/gpgs_ids.hpp"
#include "services/test_scene_names.hpp"

namespace game {

namespace log = platform::log;

namespace {

/// The service, or null (logged) when the engine was wired without one.
platform::SocialGameService* service() {
    if (platform::OutsideServices* s = platform::outsideServices()) return &s->social();
    log::warn("Social", "no social game service in this build");
    return nullptr;
}

/// Reports need a callback; theirs do nothing.
void ignore(bool) {}

// Reports the full 100.0 in one call; this code never reports partial progress.
void unlock(const std::string& achievement) {
    if (auto* social = service()) social->reportProgress(achievement, 100.0, ignore);
}

}  // namespace

void Manager::start() {
    auto* social = service();
    if (!social) return;
    // The callback captures nothing, not even this component, so it stays valid if the answer
    // comes after the scene has changed.
    social->authenticate([](bool success) {
        if (success)
            log::info("Social", "Login Success");
        else
            log::info("Social", "Login Failed");
    });
}

void Manager::ShowAchievement() {
    log::info("Social", "Achievements");
    if (auto* social = service()) social->showAchievementsUI();
}

void Manager::ShowLeaderBoard() {
    if (auto* social = service()) social->showLeaderboardUI();
}

void Manager::unlockachievment() {
    unlock(GPGSIds::achievement_car_unlocked());
}

void Manager::unlockachievment1() {
    unlock(GPGSIds::achievement_finish_game());
}

void Manager::unlockachievment2() {
    unlock(GPGSIds::achievement_level_1());
}

void Manager::PostScore() {
    // A leaderboard of its own, not leaderboard_score.
    if (auto* social = service())
        social->reportScore(kPostedScore, serviceSettings().social.postScoreLeaderboard, ignore);
}

void Manager::SwitchScene() {
    platform::engine().scenes().loadSceneAsync(scenes::kTest);
}

}  // namespace game
