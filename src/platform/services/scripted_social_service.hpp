#pragma once
// A social game service for tests: it writes down every call ("authenticate", "showAchievementsUI",
// "reportProgress ID 100", "reportScore 12345 BOARD", ...) and answers as told: sign-in with
// `signInAnswer` at the next frame (or, when that is empty, only once answerSignIn is called),
// reports with `reportsSucceed`.

#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/services/deliver.hpp"
#include "platform/services/social_game_service.hpp"

namespace platform {

class ScriptedSocialService final : public SocialGameService {
  public:
    void authenticate(SocialCallback done) override {
        calls.push_back("authenticate");
        pendingSignIn_ = std::move(done);
        if (signInAnswer) answerSignIn(*signInAnswer);
    }
    bool authenticated() const override { return signedIn_; }
    void showAchievementsUI() override { calls.push_back("showAchievementsUI"); }
    void showLeaderboardUI() override { calls.push_back("showLeaderboardUI"); }
    void reportProgress(const std::string& id, double progress, SocialCallback done) override {
        calls.push_back(fmt::format("reportProgress {} {}", id, progress));
        answer(std::move(done), reportsSucceed);
    }
    void reportScore(std::int64_t score, const std::string& board, SocialCallback done) override {
        calls.push_back(fmt::format("reportScore {} {}", score, board));
        answer(std::move(done), reportsSucceed);
    }

    /// Answers the sign-in under way.
    void answerSignIn(bool success) {
        signedIn_ = success;
        answer(std::exchange(pendingSignIn_, {}), success);
    }

    std::optional<bool> signInAnswer = true;
    bool reportsSucceed = true;
    std::vector<std::string> calls;

  private:
    static void answer(SocialCallback done, bool success) {
        if (done) deliverToGame([done, success] { done(success); }, "scripted social service");
    }
    SocialCallback pendingSignIn_;
    bool signedIn_ = false;
};

}  // namespace platform
