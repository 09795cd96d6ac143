#pragma once
// What the course mode keeps of its runs: the course scene's ledger (the riding time, a new best
// time for the course, the statistics, with the run's result), each course's medal times, and
// the record of the run on the course's results screen.

#include <optional>

#include "course/hud_camera_script.hpp"
#include "platform/core/scene.hpp"
#include "progress/medals.hpp"
#include "scenes/course_data.hpp"

namespace game {

/// Adds the run's ledger to the course scene, wired to its run manager, for the course level
/// stored in "Level" (none out of range: that run keeps no best time).
void addCourseRunRecords(platform::Scene& scene, HudCameraScript& manager);

/// The medal times of a course (none when its file gives none).
std::optional<MedalThresholds> courseMedalsOf(const CourseData& course);
/// The medal times of course level `number` (none as well when its file cannot be read).
std::optional<MedalThresholds> courseMedals(int number);

/// The course results' record of the stored run (its time, a new best or the best to beat, the
/// medal), on the results canvas.
void addCourseResultsRecords(platform::Scene& scene, platform::GameObject& canvas);

}  // namespace game
