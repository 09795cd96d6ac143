#pragma once
// The course's results screen (FinalGameOver1) and its panels, built in two scenes:
//   - "Game Over" after a course run, open at once;
//   - "Gameplay" itself, closed: the stunt-points crash path shows its crash panel over the
//     frozen course, and showing that panel opens the screen (its opening steps pay the run).
//
// Object names a player (or an --input file) presses:
//   "LevelCompletePanel": "NextButton" (hidden on course level 15), "RestartButton", "MenuButton"
//   "CrashPanel", "TimeUpPanel": "RestartButton" (from the checkpoint reached last), "MenuButton"
//   "LevelSkippedDialog": "NextButtonSkip", "SkipMenuButton"
//   "RateDialog": "RateNowButton", "RateLaterButton"

#include "menus/final_game_over1.hpp"
#include "platform/core/scene.hpp"

namespace game {

/// Whether the screen opens as its scene opens (the results scene) or when its crash panel is
/// shown (the course scene).
enum class ResultsOpen { AtOnce, WithCrashPanel };

/// The screen's controller on an object of its own (with the screen's audio source) and its
/// panels under `canvas`. The controller's object comes first, so the panels' buttons bind to it.
FinalGameOver1& buildCourseResults(platform::Scene& scene, platform::GameObject& canvas,
                                   ResultsOpen open);

/// "Game Over" as the course's results scene.
void buildCourseGameOverScene(platform::Scene& scene);

}  // namespace game
