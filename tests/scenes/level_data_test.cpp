// Level data files: every level loads; a bad file, or a number outside its sane range, refuses
// its scene and says where the fault is.

#include <gmock/gmock.h>

#include "scenes/data_folder_fixture.hpp"
#include "scenes/level_data.hpp"

namespace {

using nlohmann::json;

// Levels are loaded in two ways here: straight through loadLevelData, where a fault arrives as an
// exception, and through a scene switch, where it arrives as a log line and an empty scene. The
// first tests check what good files give, including defaults and optional parts; the last drives
// bad files through both ways. Each patch is applied to the game's own level 1 and overwrites the
// copy in the test's data folder, so patches do not add up, even within one test.
class LevelData : public data_testing::DataFolderTest {};

TEST_F(LevelData, EveryLevelOfTheGameLoads) {
    for (int n = 1; n <= 15; ++n) {
        SCOPED_TRACE(n);
        game::LevelData level = game::loadLevelData(n);
        EXPECT_GT(level.timeLimit, 0.0f);
        // Levels carry four spawn poses; the bad-file cases below show that three are refused.
        EXPECT_EQ(level.spawnPoints.size(), 4u);
    }
    EXPECT_EQ(game::levelFileName(7), "levels/level07.json");
}

TEST_F(LevelData, LeftOutRotationsAndDirtTakeTheirDefaults) {
    // Each operation swaps a whole element, so fields not written here are really absent from the
    // file, not left over from the game's level. Spawn 2 loses its rotation, segment 0 states its
    // dirt, and segment 2 becomes a gap without a drop.
    patch("levels/level01.json", json::parse(R"([
        {"op": "replace", "path": "/spawnPoints/2", "value": {"position": [5, 0.02, 0]}},
        {"op": "replace", "path": "/track/0", "value": {"flat": 30, "dirt": false}},
        {"op": "replace", "path": "/track/2", "value": {"gap": 3}}
    ])"));
    const game::LevelData level = game::loadLevelData(1);
    EXPECT_EQ(level.spawnPoints[2].eulerDegrees, glm::vec3(0.0f));
    // A written false must come through as that value. Segment 3 is not touched by the patch and
    // stands for the segment that says nothing.
    EXPECT_EQ(level.track.segments[0].dirt, false);
    EXPECT_FALSE(level.track.segments[3].dirt) << "left out: the surface says";
    EXPECT_EQ(level.track.segments[2].kind, game::TrackSegment::Kind::Gap);
    EXPECT_EQ(level.track.segments[2].rise, 0.0f) << "a gap without a drop lands level";
}

TEST_F(LevelData, MedalTimesAreReadWhenTheLevelGivesThem) {
    // "remove" fails on a missing path, so this also relies on the game's level 1 having medals.
    patch("levels/level01.json", json::parse(R"([{"op": "remove", "path": "/medals"}])"));
    EXPECT_FALSE(game::loadLevelData(1).medals) << "a level without medals gives none";
    // The medals are back in the source of this patch, as it starts from the game's file again;
    // "add" on a key that exists replaces its value. Silver and bronze are both 24 to sit right on
    // the allowed edge of gold <= silver <= bronze.
    patch("levels/level01.json", json::parse(R"([{"op": "add", "path": "/medals",
        "value": {"gold": 18.5, "silver": 24, "bronze": 24}}])"));
    const auto medals = game::loadLevelData(1).medals;
    // An assert, because the lines after it dereference the medals.
    ASSERT_TRUE(medals);
    EXPECT_FLOAT_EQ(medals->gold, 18.5f);
    EXPECT_FLOAT_EQ(medals->silver, 24.0f);
    EXPECT_FLOAT_EQ(medals->bronze, 24.0f) << "two medals may share a time";
}

// The accepted side of the rule whose refusals are in the table below: a tree at z = -5 is refused
// there, while here the same kind stands at z = 5. The log stack and the rock pass at negative z.
TEST_F(LevelData, LowThingsMayStandInFrontOfTheTrackAndTallOnesBehindIt) {
    // The camera rides on the near side (z < 0): only what stays under its line to the bike
    // may stand there.
    patch("levels/level01.json", json::parse(R"([{"op": "replace", "path": "/obstacles", "value": [
        {"kind": "log", "x": 60, "z": -4, "stack": 3},
        {"kind": "rock", "x": 80, "z": -5},
        {"kind": "tree", "x": 100, "z": 5},
        {"kind": "tower", "x": 120, "z": 12, "size": [2, 18, 2]}]}])"));
    // A refused obstacle would throw from the load; the count shows that none was silently dropped
    // either.
    EXPECT_EQ(game::loadLevelData(1).obstacles.size(), 4u);
}

TEST_F(LevelData, BadFileRefusesTheSceneNamingFileAndPath) {
    struct Case {
        const char* what;
        json patch;            // applied to the game's level 1
        const char* fragment;  // what the log line must say
    };
    // A patch of one "replace" operation; json::array keeps the outer list an array even though it
    // holds a single object.
    auto replace = [](const char* path, json value) {
        return json::array({{{"op", "replace"}, {"path", path}, {"value", value}}});
    };
    // Fragments mostly begin with the JSON path in brackets, so a right message at the wrong place
    // fails. Some values are picked to pass one check and fail the next. 1e39 is a fine double but
    // beyond the largest float, about 3.4e38, while 1e7 fits a float and breaks the 10000 limit on
    // positions. Six flats of 1000 are each at the limit for one flat, so it is their sum, 6000,
    // that is refused. A bronze of 61 is a valid time by itself but not under a limit of 60.
    const Case cases[] = {
        {"missing field", json::parse(R"([{"op": "remove", "path": "/timeLimit"}])"),
         "key 'timeLimit' not found"},
        {"wrong type", replace("/timeLimit", "long"), "(/timeLimit) type must be number"},
        {"no time at all", replace("/timeLimit", 0), "(/timeLimit) timeLimit must be from 1 to"},
        {"a time limit of days", replace("/timeLimit", 1e6), "(/timeLimit)"},
        {"a misspelt key", json::parse(R"([{"op": "add", "path": "/timelimit", "value": 9}])"),
         "(/timelimit) unknown key 'timelimit'"},
        {"three spawns", json::parse(R"([{"op": "remove", "path": "/spawnPoints/3"}])"),
         "(/spawnPoints) spawnPoints must list 4 poses"},
        {"bad position", replace("/spawnPoints/1", {{"position", json::array({1, 2})}}),
         "(/spawnPoints/1/position) expected [x, y, z]"},
        {"a position beyond a float", replace("/spawnPoints/0", {{"position", {0, 1e39, 0}}}),
         "(/spawnPoints/0/position/1)"},
        {"a start far off the world", replace("/spawnPoints/0", {{"position", {1e7, 0, 0}}}),
         "(/spawnPoints/0/position) position must be from -10000 to 10000"},
        {"three checkpoints",
         json::parse(
             R"([{"op": "add", "path": "/checkpoints/-", "value": {"position": [1, 0, 0]}}])"),
         "(/checkpoints) checkpoints must list at most 2"},
        {"a flat of a thousand km", replace("/track/0/flat", 1e6),
         "(/track/0/flat) flat must be from 0.5 to 1000"},
        {"a negative ramp", replace("/track/1", {{"ramp", -6}, {"rise", 1}}), "(/track/1/ramp)"},
        {"a ramp as high as a tower", replace("/track/1", {{"ramp", 6}, {"rise", 500}}),
         "(/track/1/rise)"},
        {"a gap across a valley", replace("/track/2", {{"gap", 1e5}}), "(/track/2/gap)"},
        {"a segment of two kinds", replace("/track/0", json::parse(R"({"flat": 3, "ramp": 2})")),
         "(/track/0/ramp) unknown key 'ramp'"},
        {"gold slower than silver", json::parse(R"([{"op": "add", "path": "/medals",
                          "value": {"gold": 30, "silver": 20, "bronze": 40}}])"),
         "(/medals/silver) medal times must run gold <= silver <= bronze"},
        {"silver slower than bronze", json::parse(R"([{"op": "add", "path": "/medals",
                          "value": {"gold": 20, "silver": 45, "bronze": 40}}])"),
         "(/medals/silver) medal times must run gold <= silver <= bronze"},
        {"a bronze slower than the limit", json::parse(R"([{"op": "add", "path": "/medals",
                          "value": {"gold": 20, "silver": 30, "bronze": 4000}}])"),
         "(/medals/bronze) bronze must be from 1 to"},
        {"a bronze past the time limit", json::parse(R"([{"op": "replace", "path": "/timeLimit",
                          "value": 60}, {"op": "add", "path": "/medals",
                          "value": {"gold": 20, "silver": 30, "bronze": 61}}])"),
         "(/medals) the bronze medal time must lie within the time limit"},
        {"a track too long in all", replace("/track", json(std::vector<json>(6, {{"flat", 1000}}))),
         "(/track) the track is 6000 m long"},
        {"a tree between the camera and the track",
         replace("/obstacles/0", {{"kind", "tree"}, {"x", 20}, {"z", -5}}),
         "(/obstacles/0/z) stands on the camera's side of the track and higher than 1.4 m"},
        {"pipes stacked high at the near edge",
         replace("/obstacles/0", {{"kind", "pipe"}, {"x", 90}, {"z", -4}, {"stack", 2}}),
         "(/obstacles/0/z) stands on the camera's side"},
    };
    // The switches to "Level1" below need the game's scenes registered first.
    registerGameScenes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        patch("levels/level01.json", c.patch);
        // Neighbouring cases share fragments such as "(/timeLimit)", so without clearing, the line
        // of an earlier case could satisfy this one.
        log_.clear();
        // Here the type of the exception is checked, the words only in the log after the switch.
        EXPECT_THROW(game::loadLevelData(1), platform::SceneDataError);
        // The switch reports success even though the level is refused; the refusal shows in the
        // log and in the missing GameManager.
        ASSERT_TRUE(engine().scenes().switchNow("Level1"));
        EXPECT_TRUE(log_.contains("Scene 'Level1' refused: data file levels/level01.json"));
        EXPECT_TRUE(log_.contains(c.fragment)) << log_.lines().back().text;
        EXPECT_EQ(engine().find("GameManager"), nullptr) << "nothing of the level was built";
    }
    // Written as raw text, since patch always writes well-formed JSON. The object breaks off after
    // a key, so the parser fails before there is a path to name.
    write("levels/level01.json", "{ \"title\": ");
    log_.clear();
    ASSERT_TRUE(engine().scenes().switchNow("Level1"));
    EXPECT_TRUE(log_.contains("parse error"));
}

}  // namespace
