#pragma once
// A numbered level as its data file describes it (data/levels/levelNN.json).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "scenes/level_theme.hpp"
#include "scenes/obstacles.hpp"
#include "scenes/terrain.hpp"

namespace game {

struct Pose {
    glm::vec3 position{0.0f};
    glm::vec3 eulerDegrees{0.0f};
    /// Given instead of a position: the pose stands on the track this far along it.
    std::optional<float> alongTrack;
};

/// Riding times that win a medal: game seconds from the run's first frame to the finish, at most
/// these (gold is the fastest).
struct MedalTimes {
    float gold = 0.0f;
    float silver = 0.0f;
    float bronze = 0.0f;
};

struct LevelData {
    int number = 0;  // 1 to 15 for the game's own levels, 0 for a level from a file of its own
    std::string title;
    std::string author;             // optional: who made it
    std::string description;        // optional: a line or two on what it asks
    float timeLimit = 0.0f;         // seconds
    std::vector<Pose> spawnPoints;  // exactly 4: start, checkpoints 1-3
    /// The checkpoint gates as the file places them (by x, or by position), checkpoint 1 then 2;
    /// a level file without "checkpoints" has none.
    std::vector<Pose> gates;
    /// Where the checkpoint volumes stand (their foot on the track), one per gate.
    std::vector<glm::vec3> checkpoints;
    TrackDef track;
    std::optional<MedalTimes> medals;  // none: the level gives no medals
    LevelTheme theme;
    std::vector<ObstacleDef> obstacles;
};

/// The data file name of level `number`: "levels/level01.json".
std::string levelFileName(int number);

/// Checks the counts of poses and checkpoints and every number against its sane range; throws
/// platform::data::FieldFault naming the field.
void validate(const LevelData& level);

/// The level's track and what stands on it, as the builders take them.
TrackProfile levelProfile(const LevelData& level);

/// Reads level `number`; a missing file, bad JSON, a missing field or a number out of its range
/// throws SceneDataError naming the file and the JSON path.
LevelData loadLevelData(int number);
/// Reads a level file by its name under the data folder ("levels/testtrack.json").
LevelData loadLevelFile(const std::string& file);
/// Reads a level from the text of its file, as a file is read; errors name it `name`.
LevelData levelFromText(const std::string& text, const std::string& name);
/// Reads a level file anywhere (a designer's own); errors name it as it was given.
LevelData loadLevelPath(const std::filesystem::path& file);

}  // namespace game
