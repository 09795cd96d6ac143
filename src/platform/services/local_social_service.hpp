#pragma once
// Our own social game service: the local player, the game's achievements and leaderboards, kept
// in an SQLite file of their own (social.db, beside the progress store) and durable the way the
// store is (WAL journal, synchronous=FULL: a report that succeeded is on disk). Its achievements
// and leaderboard screens are drawn by the game (platform/backend/service_overlays.hpp) and cover
// it, as a phone's service screens do, until closed.
//
// Signing in opens the file. Damage found in it, then or at any later time (a file that is not
// a database, a damaged table page behind a sound header), is handled as the progress store
// handles it: the file is moved aside as social.db.corrupt-<unix time> (with its -wal and -shm),
// what could still be read goes into a fresh one, and the log says so once. A folder that
// cannot be written fails the sign-in. Headless, where nobody can close a service screen, one
// closes itself at the next update, as a headless full-screen ad does. Only the identifiers the
// game was given are known: a report to any other fails, as it would on the real service. Reports
// before sign-in fail too. Identifiers and names reach SQL only as bound values.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/social_game_service.hpp"

namespace platform {

/// An achievement or a leaderboard: the service's identifier and the title its screens show.
struct SocialEntry {
    std::string id;
    std::string title;
};

struct LocalSocialSettings {
    std::filesystem::path file;             // the database; its folder is made when missing
    std::vector<SocialEntry> achievements;  // in the order the screen lists them
    std::vector<SocialEntry> leaderboards;
    std::string playerName = "Player";
    // Headless nobody can see the service's screens, let alone close one: it closes by itself
    // at the next update. The desktop, which draws their close button, turns this off.
    bool closeUnseen = true;
};

struct AchievementState {
    SocialEntry entry;
    double progress = 0.0;  // per cent
    bool unlocked = false;
    std::int64_t unlockedAt = 0;  // unix seconds; 0 while locked
};

struct ScorePost {
    std::int64_t score = 0;
    std::int64_t postedAt = 0;  // unix seconds
};

struct LeaderboardState {
    SocialEntry entry;
    std::vector<ScorePost> best;  // best first
    int posts = 0;
};

enum class SocialScreen { None, Achievements, Leaderboards };

class LocalSocialService final : public SocialGameService {
  public:
    static constexpr int kBoardRows = 10;  // scores a leaderboard screen lists

    explicit LocalSocialService(LocalSocialSettings settings);
    ~LocalSocialService() override;

    void authenticate(SocialCallback done) override;
    bool authenticated() const override { return signedIn_; }
    void showAchievementsUI() override;
    void showLeaderboardUI() override;
    void reportProgress(const std::string& achievementId, double progress,
                        SocialCallback done) override;
    void reportScore(std::int64_t score, const std::string& leaderboardId,
                     SocialCallback done) override;
    const char* screenUp() const override;
    void update(double unscaledTime) override;
    /// The desktop draws the screens and their close button: they stay until closed.
    void setCloseUnseen(bool close) { settings_.closeUnseen = close; }

    /// The screen on show; the player closes it (its close button).
    SocialScreen screen() const { return screen_; }
    void closeScreen();

    /// What the screens show (empty before sign-in).
    std::vector<AchievementState> achievements() const;
    std::vector<LeaderboardState> leaderboards() const;
    const std::string& playerName() const { return settings_.playerName; }
    const std::filesystem::path& file() const { return settings_.file; }

  private:
    struct Db;
    bool open();
    /// Moves the damaged file aside and starts a fresh one with what could still be read of it.
    bool rebuild(const std::string& why);
    /// Runs `work` on the database; damage found there rebuilds the file and runs it once more.
    /// A failure is logged as `doing`.
    bool withDatabase(const char* doing, const std::function<void()>& work);
    /// A read that found damage: the repair waits for the next update (the reads are const).
    void noteReadFailure(int code, const std::string& what, const std::string& doing) const;
    bool knows(const std::vector<SocialEntry>& list, const std::string& id) const;
    const SocialEntry* achievement(const std::string& id) const;
    bool storeProgress(const SocialEntry& entry, double progress);
    void show(SocialScreen screen, const char* what);

    LocalSocialSettings settings_;
    std::unique_ptr<Db> db_;
    bool signedIn_ = false;
    SocialScreen screen_ = SocialScreen::None;
    mutable std::optional<std::string> damageSeen_;
};

}  // namespace platform
