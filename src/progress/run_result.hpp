#pragma once
// The run result: how a run ended, handed to the results screen through the store.

#include <string>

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

/// Marks the result unpaid ("RunPaid" = 0), then stores int "Earning", int "Time", text
/// "GameOver", in this order, all four in one transaction.
void storeRunResult(int earning, int timeLeft, const std::string& gameOver);

/// Seconds left as the result stores them: truncated toward zero (37.9 gives 37, -0.02 gives 0).
int wholeSeconds(float seconds);

}  // namespace game
