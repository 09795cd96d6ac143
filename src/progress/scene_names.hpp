#pragma once
// The scenes the game loads, by name.

#include <string>

namespace game::scenes {

inline constexpr const char* kSplash = "Splash";
inline constexpr const char* kMainmenu = "Mainmenu";
inline constexpr const char* kGameplay = "Gameplay";
inline constexpr const char* kGameOver = "Game Over";
inline constexpr const char* kTestTrack = "TestTrack";
/// The level of the stored "LevelFile", ridden as a numbered level is.
inline constexpr const char* kFileLevel = "FileLevel";
/// The course of the stored "LevelFile", ridden as the course scene rides its fifteen.
inline constexpr const char* kFileCourse = "FileCourse";
/// A course scene: "Gameplay", or "FileCourse" with its one course.
inline bool isCourseScene(const std::string& name) {
    return name == kGameplay || name == kFileCourse;
}
/// The level editor.
inline constexpr const char* kEditor = "Editor";

/// "Level" followed by the number, without leading zeros: level(3) is "Level3".
inline std::string level(int number) {
    return "Level" + std::to_string(number);
}

}  // namespace game::scenes
