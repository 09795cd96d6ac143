#include "scenes/level_data.hpp"

#include <cstdio>

#include "platform/data/json_fields.hpp"
#include "platform/data/json_file.hpp"

namespace game {

std::string levelFileName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "levels/level%02d.json", number);
    return name;
}

namespace {

using platform::data::field;
using platform::data::FieldFault;
using platform::data::nested;
using platform::data::Range;
using platform::data::required;

constexpr std::size_t kSpawnPoints = 4;  // the start, then checkpoints 1 to 3
constexpr std::size_t kMaxCheckpoints = 2;
// A level is a few hundred metres long and fits well inside this; physics far from the origin
// loses precision.
constexpr Range kWorld{-10'000.0, 10'000.0};
constexpr Range kDegrees{-360.0, 360.0};
constexpr Range kTimeLimit{1.0, 3600.0};

const auto kPoseFields = std::make_tuple(required("position", &Pose::position, kWorld),
                                         field("rotation", &Pose::eulerDegrees, kDegrees));

/// Where a checkpoint volume stands.
struct GateDef {
    glm::vec3 position{0.0f};
};
const auto kGateFields = std::make_tuple(required("position", &GateDef::position, kWorld));

void readSpawnPoints(const nlohmann::json& j, std::vector<Pose>& out) {
    if (!j.is_array())
        throw nlohmann::json::type_error::create(302, "spawnPoints must be a list of poses", &j);
    for (const auto& each : j) {
        Pose pose;
        platform::data::readFields(each, pose, kPoseFields, [](const Pose& p) {
            platform::data::checkRanges(p, kPoseFields);
        });
        out.push_back(pose);
    }
}

void readCheckpoints(const nlohmann::json& j, std::vector<glm::vec3>& out) {
    if (!j.is_array())
        throw nlohmann::json::type_error::create(302, "checkpoints must be a list", &j);
    for (const auto& each : j) {
        GateDef gate;
        platform::data::readFields(each, gate, kGateFields, [](const GateDef& g) {
            platform::data::checkRanges(g, kGateFields);
        });
        out.push_back(gate.position);
    }
}

void readTrackInto(const nlohmann::json& j, TrackDef& out) {
    out = readTrack(j);
}

const auto kMedalFields = std::make_tuple(required("gold", &MedalTimes::gold, kTimeLimit),
                                          required("silver", &MedalTimes::silver, kTimeLimit),
                                          required("bronze", &MedalTimes::bronze, kTimeLimit));

void readMedals(const nlohmann::json& j, std::optional<MedalTimes>& out) {
    MedalTimes medals;
    platform::data::readFields(j, medals, kMedalFields, [](const MedalTimes& m) {
        platform::data::checkRanges(m, kMedalFields);
        if (!(m.gold <= m.silver && m.silver <= m.bronze))
            throw FieldFault("silver", "medal times must run gold <= silver <= bronze");
    });
    out = medals;
}

const auto kLevelFields = std::make_tuple(
    required("title", &LevelData::title), required("timeLimit", &LevelData::timeLimit, kTimeLimit),
    nested("spawnPoints", &LevelData::spawnPoints, readSpawnPoints, true),
    nested("checkpoints", &LevelData::checkpoints, readCheckpoints, false),
    nested("track", &LevelData::track, readTrackInto, true),
    nested("medals", &LevelData::medals, readMedals, false));

}  // namespace

void validate(const LevelData& level) {
    platform::data::checkRanges(level, kLevelFields);
    if (level.spawnPoints.size() != kSpawnPoints)
        throw FieldFault("spawnPoints",
                         "spawnPoints must list 4 poses: start and checkpoints 1 to 3");
    if (level.medals && level.medals->bronze > level.timeLimit)
        throw FieldFault("medals", "the bronze medal time must lie within the time limit");
    if (level.checkpoints.size() > kMaxCheckpoints)
        throw FieldFault("checkpoints",
                         "checkpoints must list at most 2 volumes: checkpoints 1 and 2");
}

LevelData loadLevelData(int number) {
    LevelData level = loadLevelFile(levelFileName(number));
    level.number = number;
    return level;
}

LevelData loadLevelFile(const std::string& file) {
    return platform::readJsonFile(file, [&](const nlohmann::json& doc) {
        LevelData level;
        platform::data::readFields(doc, level, kLevelFields,
                                   [](const LevelData& l) { validate(l); });
        return level;
    });
}

}  // namespace game
