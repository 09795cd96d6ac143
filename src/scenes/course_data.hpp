#pragma once
// A course level of the course scene "Gameplay" as its data file describes it
// (data/course/courseNN.json). Everything along the course stands at a distance x along the
// track, on the ground there (its height comes from the track) or `up` metres above it:
//
//   "title", "timeLimit" (s), "pointsTarget", "medals" {"gold", "silver", "bronze"} (optional)
//   "look"        the sky and ground colours, the backdrop (optional)
//   "track"       the segments, as a numbered level's
//   "start"       x of the start; "checkpoints": x of the course checkpoints 1 to 3, where the
//                 bicycle comes back after a reload. "secretCheckpoint" (a fourth) is refused:
//                 checkpoint 4 has no spawn pose, so no reload could ride from it
//   "zones"       x of the checkpoint zones, shown one after another (+25 s each)
//   "points", "balls", "bottles", "stones", "dropBoxes", "circleBoxes", "destroy": spots,
//                 each x or [x, up]
//   "props"       [{"tag": one of the fourteen prop tags, "x": ...}]
//   "dropZones"   [{"tag": "dropitem1" or "dropitem2", "x": ...}], one of each at most: each
//                 drops its crates a little past itself
//   "push"        {"zone": x, "target": x, "force": ...} (optional)
//   "hazards"     [{"tag": "gameover" or "GameOver", "x": ..., "length": ...}]
//   "slowMotion"  x of the jumps watched in slow motion
//   "helicopter"  {"captions": [four texts]} (optional): the interlude at the start
//   "line"        [{"x", "speed"}]: how the autopilot rides it

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/camera.hpp"
#include "scenes/level_data.hpp"
#include "scenes/terrain.hpp"

namespace game {

/// A place along the track: `x`, and `up` metres above the ground there.
struct CourseSpot {
    float x = 0.0f;
    float up = 0.0f;
};

struct CourseTagged {
    std::string tag;
    float x = 0.0f;
    float length = 4.0f;  // hazards: how far along the track it reaches
};

struct CoursePush {
    float zone = 0.0f;    // x of the push zone
    float target = 0.0f;  // x where the pushed boulder waits
    float force = 60.0f;
};

struct CourseLook {
    glm::vec3 sky{0.52f, 0.72f, 0.92f};
    glm::vec3 skyTop{0.28f, 0.50f, 0.85f};
    glm::vec3 fog{0.62f, 0.75f, 0.88f};
    glm::vec3 ground{0.42f, 0.32f, 0.22f};
    glm::vec3 ramp{0.55f, 0.5f, 0.45f};
    glm::vec3 backdropColor{0.45f, 0.55f, 0.50f};
    std::string backdrop = "Hills";
    float cloudCover = 0.3f;
};

struct CourseLineMark {
    float x = 0.0f;
    float speed = 7.0f;
};

struct CourseData {
    int number = 0;
    std::string title;
    float timeLimit = 0.0f;
    int pointsTarget = 0;
    std::optional<MedalTimes> medals;
    CourseLook look;
    TrackDef track;
    float start = 0.0f;
    std::vector<float> checkpoints;         // exactly 3
    std::optional<float> secretCheckpoint;  // read to be refused with its reason
    std::vector<float> zones;
    std::vector<CourseSpot> points, balls, bottles, stones, dropBoxes, circleBoxes, destroy;
    std::vector<CourseTagged> props, dropZones, hazards;
    std::optional<CoursePush> push;
    std::vector<float> slowMotion;
    std::vector<std::string> helicopterCaptions;  // empty, or four
    std::vector<CourseLineMark> line;
};

/// The data file name of course level `number`: "course/course01.json".
std::string courseFileName(int number);

/// Checks counts, tags, places and numbers; throws platform::data::FieldFault naming the field.
void validate(const CourseData& course);

/// The most points the course can give: every pickup, ball and bottle.
int coursePointsAvailable(const CourseData& course);

/// Reads course level `number`; bad data throws SceneDataError naming the file and the JSON path.
CourseData loadCourseData(int number);

/// The backdrop named in a look ("Hills", "None", ...).
platform::Backdrop backdropNamed(const std::string& name);

}  // namespace game
