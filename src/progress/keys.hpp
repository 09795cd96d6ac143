#pragma once
// Every key the game keeps in the progress store. Screens talk to each other only through these.

namespace game::keys {

inline constexpr const char* kLevel = "Level";                  // level played or about to be, 1-15
inline constexpr const char* kVehicle = "Vehicle";              // chosen vehicle, from 1
inline constexpr const char* kVehiclePrefix = "Vehicle";        // "Vehicle1".."Vehicle8": 1 = owned
inline constexpr const char* kTotalEarning = "TotalEarning";    // the player's dollars
inline constexpr const char* kEarning = "Earning";              // dollars from the last run
inline constexpr const char* kTime = "Time";                    // whole seconds left at completion
inline constexpr const char* kGameOver = "GameOver";            // how the last run ended (text)
inline constexpr const char* kUnlockedLevel = "UnlockedLevel";  // highest open level
inline constexpr const char* kCheckPoint = "CheckPoint";        // last checkpoint, 0 = start
inline constexpr const char* kRateUs = "RateUs";                // 1 = results rate prompt is done
inline constexpr const char* kShowRateDialog = "ShowRateDialog";  // main menu openings, from 1
inline constexpr const char* kAlreadyRated = "AlreadyRated";      // 1 = main menu never asks again
/// 0 when a run has stored its result, 1 once a results screen has added that run's "Earning" to
/// "TotalEarning": reopening the results scene, or a second ending of the same run, pays nothing.
inline constexpr const char* kRunPaid = "RunPaid";
/// Stored by each run as it starts: 1 for a course run of "Gameplay", 0 for a numbered level.
/// "Game Over" shows the course's results screen after a course run; missing reads as 0, the
/// numbered levels' screen.
inline constexpr const char* kCourseRun = "CourseRun";

/// "ShowRateDialog" reads as 1 when missing; every other int key as 0.
inline constexpr int kShowRateDialogDefault = 1;

inline constexpr int kVehicleCount = 8;
/// True for a "Vehicle" that names a bike of the garage; anything else stored there is repaired
/// to the first bike by the screens that choose one (the level selection, --scene).
constexpr bool isGarageVehicle(int vehicle) {
    return vehicle >= 1 && vehicle <= kVehicleCount;
}
inline constexpr int kLevelCount = 15;
/// The highest "CheckPoint" any scene stores (the course's secret one). The key is outside input
/// like every stored value: nothing may loop, allocate or index by it before bounding it to
/// 0..kMaxCheckPoint (what such a value means to a run manager is its own business).
inline constexpr int kMaxCheckPoint = 4;

}  // namespace game::keys
