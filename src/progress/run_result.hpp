#pragma once
// The run result: how a run ended, handed to the results screen through the store.

#include <functional>
#include <string>

#include "platform/store/progress_store.hpp"

namespace game {

namespace gameover {
inline constexpr const char* kLevelComplete = "LevelComplete";
inline constexpr const char* kCrash = "Crash";
inline constexpr const char* kTimeUp = "TimeUp";
inline constexpr const char* kLevelSkipped = "LevelSkipped";
}  // namespace gameover

/// Dollars a completed numbered level pays.
inline constexpr int kLevelEarning = 150;
/// Dollars a completed course level pays.
inline constexpr int kCourseEarning = 300;

/// What else a run keeps with its result: the open level's run ledger sets these (its best time,
/// the statistics, its replay); each is called with the ending stored.
struct RunResultHooks {
    /// Runs before the result's transaction: what must be on disk before the result is (the
    /// files a stored key points to, such as the ghost of a new best time).
    std::function<void(const std::string& gameOver)> beforeResult;
    /// Adds to the result's own transaction, after its four keys.
    std::function<void(platform::ProgressStore::Batch&, const std::string& gameOver)> addToResult;
    /// Runs once the result is stored; `durable`: the transaction is on disk (not only waiting in
    /// memory for another program's lock or for room on the disk).
    std::function<void(const std::string& gameOver, bool durable)> afterStored;
    /// Who set them, so that only they clear them again.
    const void* owner = nullptr;
};
/// Sets the hooks every later result runs (empty hooks: none).
void setRunResultHooks(RunResultHooks hooks);
/// Clears the hooks if `owner` set them.
void clearRunResultHooks(const void* owner);

/// Marks the result unpaid ("RunPaid" = 0), then stores int "Earning", int "Time", text
/// "GameOver", in this order, all four (and what the hooks add) in one transaction.
void storeRunResult(int earning, int timeLeft, const std::string& gameOver);

/// Seconds left as the result stores them: truncated toward zero (37.9 gives 37, -0.02 gives 0).
int wholeSeconds(float seconds);

}  // namespace game
