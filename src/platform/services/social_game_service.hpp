#pragma once
// The social game service as the game uses it: the local player signs in, achievements are
// reported by progress in per cent, scores are posted to leaderboards, and the service shows its
// own achievements and leaderboard screens. Every answer comes later, through the callback, on
// the main thread at the start of a frame.

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

using SocialCallback = std::function<void(bool success)>;

class SocialGameService {
  public:
    virtual ~SocialGameService() = default;

    virtual void authenticate(SocialCallback done) = 0;
    virtual bool authenticated() const = 0;
    virtual void showAchievementsUI() = 0;
    virtual void showLeaderboardUI() = 0;
    /// `progress` in per cent; 100 unlocks the achievement.
    virtual void reportProgress(const std::string& achievementId, double progress,
                                SocialCallback done) = 0;
    virtual void reportScore(std::int64_t score, const std::string& leaderboardId,
                             SocialCallback done) = 0;

    /// Once a frame (unscaled seconds since launch).
    virtual void update(double /*unscaledTime*/) {}
    /// The service's own screen covering the game now, as the log names it ("the leaderboard
    /// screen"), or null.
    virtual const char* screenUp() const { return nullptr; }
};

}  // namespace platform
