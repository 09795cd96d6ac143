/*
 * Turns a level's JSON into a LevelData whose poses stand on its track, or throws at the first
 * rule it breaks. Field tables tie each JSON key to a member and, where the value needs its own
 * reading, to one of the small readers. The parsed values land in a LevelFile; checkFile then
 * checks ranges, places what was given by x and validates the result, and readLevel asks for
 * placement faults last. That order matters, since heights and the floor can only be worked out
 * once the whole track has been read. Loading by number, by path and from text all end in
 * readLevel.
 */
#include "scenes/level_data.hpp"

#include <cstdio>

#include "platform/data/json_fields.hpp"
#include "platform/data/json_file.hpp"
#include "scenes/level_placement.hpp"

namespace game {

// Pads to two digits: 7 gives levels/level07.json, 123 gives levels/level123.json. The longest int
// makes 28 characters, so the buffer holds any number.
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
// The messages in checkFile and validate spell this limit out, so they must change with it.
constexpr std::size_t kMaxCheckpoints = 2;
constexpr float kStandHeight = 0.02f;  // a pose placed by x stands this far over the ground
// A level is a few hundred metres long and fits well inside this; physics far from the origin
// loses precision.
constexpr Range kWorld{-10'000.0, 10'000.0};
constexpr Range kDegrees{-360.0, 360.0};
constexpr Range kTimeLimit{1.0, 3600.0};

// The range is checked here because the "x" entries in the pose tables carry none.
void readAlong(const nlohmann::json& j, std::optional<float>& out) {
    float x = 0.0f;
    platform::data::detail::readValue(j, x);
    if (!kWorld.holds(x))
        throw nlohmann::json::other_error::create(501, "x must be from -10000 to 10000", &j);
    out = x;
}

const auto kPoseFields = std::make_tuple(field("position", &Pose::position, kWorld),
                                         nested("x", &Pose::alongTrack, readAlong, false),
                                         field("rotation", &Pose::eulerDegrees, kDegrees));
// A gate takes no rotation, since placeOnTrack passes on only its position.
const auto kGateFields = std::make_tuple(field("position", &Pose::position, kWorld),
                                         nested("x", &Pose::alongTrack, readAlong, false));

/// Reads a list of poses, each giving its position or only its place along the track ("x").
template <class Fields>
void readPoses(const nlohmann::json& j, std::vector<Pose>& out, const Fields& fields,
               const char* what) {
    if (!j.is_array())
        throw nlohmann::json::type_error::create(302, std::string(what) + " must be a list", &j);
    for (const auto& each : j) {
        Pose pose;
        // Asked of the JSON itself, because a Pose always holds some position and cannot tell
        // whether the file gave it.
        const bool hasPosition = each.is_object() && each.contains("position");
        platform::data::readFields(each, pose, fields, [&](const Pose& p) {
            platform::data::checkRanges(p, fields);
            // Equal means both were given or neither was, and either way the pose is refused.
            if (hasPosition == p.alongTrack.has_value())
                throw FieldFault("",
                                 "a pose gives either its position or x, its place along "
                                 "the track");
        });
        out.push_back(pose);
    }
}

/// A short text for the level selection: at most `most` characters, no control characters.
void readText(const nlohmann::json& j, std::string& out, std::size_t most) {
    platform::data::detail::readValue(j, out);
    if (out.size() > most)
        throw nlohmann::json::other_error::create(
            501, "at most " + std::to_string(most) + " characters", &j);
    // Unsigned, because where char is signed the bytes from 0x80 up would count as below 0x20 and
    // an accented letter in UTF-8 would be refused. Line breaks and tabs are refused too.
    for (unsigned char c : out)
        if (c < 0x20 || c == 0x7f)
            throw nlohmann::json::other_error::create(501, "no control characters", &j);
}
void readLine(const nlohmann::json& j, std::string& out) {
    readText(j, out, 80);
}
void readDescription(const nlohmann::json& j, std::string& out) {
    readText(j, out, 400);
}

void readSpawnPoints(const nlohmann::json& j, std::vector<Pose>& out) {
    readPoses(j, out, kPoseFields, "spawnPoints");
}

void readTrackInto(const nlohmann::json& j, TrackDef& out) {
    out = readTrack(j);
}

void readFloor(const nlohmann::json& j, std::optional<float>& out) {
    float y = 0.0f;
    platform::data::detail::readValue(j, y);
    if (!kWorld.holds(y))
        throw nlohmann::json::other_error::create(501, "floor must be from -10000 to 10000", &j);
    out = y;
}

const auto kMedalFields = std::make_tuple(required("gold", &MedalTimes::gold, kTimeLimit),
                                          required("silver", &MedalTimes::silver, kTimeLimit),
                                          required("bronze", &MedalTimes::bronze, kTimeLimit));

// Equal times pass: 30, 30, 45 is fine, while 30, 50, 45 is refused. The comparison with the time
// limit waits for validate, as only the medals are at hand here.
void readMedals(const nlohmann::json& j, std::optional<MedalTimes>& out) {
    MedalTimes medals;
    platform::data::readFields(j, medals, kMedalFields, [](const MedalTimes& m) {
        platform::data::checkRanges(m, kMedalFields);
        if (!(m.gold <= m.silver && m.silver <= m.bronze))
            throw FieldFault("silver", "medal times must run gold <= silver <= bronze");
    });
    out = medals;
}

/// A level file while it is read: the level, and what places its floor under its track once
/// the track is known.
struct LevelFile : LevelData {
    // Held outside the track because readTrackInto replaces the whole TrackDef: a floor stored
    // there earlier would be lost if the track were read after it.
    std::optional<float> floor;
};

void readGates(const nlohmann::json& j, std::vector<Pose>& out) {
    readPoses(j, out, kGateFields, "checkpoints");
}

// Members inherited from LevelData have pointers of that class; this turns them into pointers into
// LevelFile, so the whole table speaks of one type.
template <class T>
using In = T LevelFile::*;

// The file's "checkpoints" go into gates, which may still be known only by x; placeOnTrack derives
// the checkpoints member from them.
const auto kLevelFields = std::make_tuple(
    required("title", In<std::string>(&LevelFile::title)),
    nested("author", In<std::string>(&LevelFile::author), readLine, false),
    nested("description", In<std::string>(&LevelFile::description), readDescription, false),
    required("timeLimit", In<float>(&LevelFile::timeLimit), kTimeLimit),
    nested("spawnPoints", In<std::vector<Pose>>(&LevelFile::spawnPoints), readSpawnPoints, true),
    nested("checkpoints", In<std::vector<Pose>>(&LevelFile::gates), readGates, false),
    nested("track", In<TrackDef>(&LevelFile::track), readTrackInto, true),
    nested("floor", In<std::optional<float>>(&LevelFile::floor), readFloor, false),
    nested("medals", In<std::optional<MedalTimes>>(&LevelFile::medals), readMedals, false),
    nested("theme", In<LevelTheme>(&LevelFile::theme), readTheme, false),
    nested("obstacles", In<std::vector<ObstacleDef>>(&LevelFile::obstacles), readObstacles, false));

/// Puts the poses and gates given by x on the track, and the floor under it.
void placeOnTrack(LevelFile& file) {
    // Must come before the profile is built, which takes the floor from the track.
    file.track.floor = file.floor;
    const TrackProfile profile = trackProfile(file.track);
    // A pose given by position stays as it is. One with x = 120 over ground at height 3 lands at
    // (120, 3.02, 0), on the track's centre line.
    auto place = [&](Pose& p) {
        if (p.alongTrack)
            p.position = {*p.alongTrack, profileHeightAt(profile, *p.alongTrack) + kStandHeight,
                          0.0f};
    };
    for (Pose& p : file.spawnPoints) place(p);
    file.checkpoints.clear();
    for (Pose& g : file.gates) {
        place(g);
        file.checkpoints.push_back(g.position);
    }
}

// Ranges come first, so placing works with checked numbers; validate comes last, because it looks
// at the placed positions.
void checkFile(LevelFile& file) {
    platform::data::checkRanges(file, kLevelFields);
    if (file.gates.size() > kMaxCheckpoints)
        throw FieldFault("checkpoints",
                         "checkpoints must list at most 2 volumes: checkpoints 1 and 2");
    placeOnTrack(file);
    const TrackProfile profile = trackProfile(file.track);
    // With the lowest ground at 2 m and a depth of 4.5 m, a floor at -2.5 passes and one at -2
    // does not.
    if (profile.floor > profile.lowest - kMinFloorDepth)
        throw FieldFault("floor", "the floor must lie at least 4.5 m under the lowest ground");
    validate(file);
}

}  // namespace

void validate(const LevelData& level) {
    if (level.spawnPoints.size() != kSpawnPoints)
        throw FieldFault("spawnPoints",
                         "spawnPoints must list 4 poses: start and checkpoints 1 to 3");
    // Bronze is the longest of the three once readMedals has checked their order, so it alone
    // needs comparing.
    if (level.medals && level.medals->bronze > level.timeLimit)
        throw FieldFault("medals", "the bronze medal time must lie within the time limit");
    if (level.checkpoints.size() > kMaxCheckpoints)
        throw FieldFault("checkpoints",
                         "checkpoints must list at most 2 volumes: checkpoints 1 and 2");
    // Needed after the check in readPoses, since a pose given by x gets its height from the track
    // only later.
    for (const Pose& p : level.spawnPoints)
        if (!platform::data::detail::inRange(p.position, kWorld))
            throw FieldFault("spawnPoints", "a spawn point lies off the world");
}

TrackProfile levelProfile(const LevelData& level) {
    return trackProfile(level.track);
}

// The number comes from the caller, not from the file; the other loaders leave it unset.
LevelData loadLevelData(int number) {
    LevelData level = loadLevelFile(levelFileName(number));
    level.number = number;
    return level;
}

namespace {

/// The level of a parsed file: its fields, then where its things stand on its track.
LevelData readLevel(const nlohmann::json& doc) {
    LevelFile level;
    platform::data::readFields(doc, level, kLevelFields, [](LevelFile& l) { checkFile(l); });
    const std::vector<PlacementFault> faults = placementFaults(level);
    // Only the first fault is reported, with its path put into the message.
    if (!faults.empty())
        throw nlohmann::json::other_error::create(
            501, "(" + faults.front().path + ") " + faults.front().what, nullptr);
    // Keeps just the LevelData part; the floor is already in the track by now.
    return LevelData(std::move(level));
}

}  // namespace

LevelData loadLevelFile(const std::string& file) {
    return platform::readJsonFile(file, readLevel);
}

// Malformed text and broken level rules that arrive as nlohmann exceptions both leave as a fault
// carrying the caller's name for the text.
LevelData levelFromText(const std::string& text, const std::string& name) {
    try {
        return readLevel(platform::parseJsonText(text));
    } catch (const nlohmann::json::exception& e) {
        throw platform::jsonFault(name, e);
    }
}

// A relative path is taken from the working directory, not from the data folder.
LevelData loadLevelPath(const std::filesystem::path& file) {
    // An absolute path stands for itself under the data folder.
    return loadLevelFile(std::filesystem::absolute(file).string());
}

}  // namespace game
