// Where a level puts things is checked as its file is read: what floats, stands in a gap or
// past the finish, and poses and gates out of order are refused at their JSON path, with the
// library's own tags left out of the message. Things that rest where a ride meets them pass.

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "platform/base/errors.hpp"
#include "scenes/level_data.hpp"

namespace {

using nlohmann::json;
using testing::HasSubstr;
using testing::Not;

/// A short level: flat ground from -15 to 20, a gap to 25, flat again to the finish at 85. Its
/// floor lies 6 m under the ground, at -6.
json shortLevel() {
    return json::parse(R"({
        "title": "Gap Test", "timeLimit": 60,
        "spawnPoints": [{"x": 0}, {"x": 40}, {"x": 60}, {"x": 70}],
        "checkpoints": [{"x": 40}, {"x": 60}],
        "track": [{"flat": 35}, {"gap": 5}, {"flat": 60}],
        "obstacles": []
    })");
}

std::string faultOf(const json& level) {
    try {
        game::levelFromText(level.dump(1), "gap.json");
    } catch (const platform::SceneDataError& e) {
        return e.what();
    }
    return "";
}

json with(const char* pointer, const json& value) {
    json level = shortLevel();
    level[json::json_pointer(pointer)] = value;
    return level;
}

json withObstacle(const json& obstacle) {
    return with("/obstacles/0", obstacle);
}

TEST(LevelPlacement, WhatBreaksTheLevelIsRefusedAtItsPath) {
    struct Case {
        const char* what;
        json level;
        const char* fragment;
    };
    const Case cases[] = {
        {"a crate in the air", withObstacle({{"kind", "crate"}, {"x", 10}, {"y", 6}}),
         "(/obstacles/0) this crate floats 6.0 m over the ground"},
        {"a log over the track", withObstacle({{"kind", "log"}, {"x", 50}, {"y", 3}}),
         "(/obstacles/0) this log floats 3.0 m"},
        {"a crate lifted off the ground", withObstacle({{"kind", "crate"}, {"x", 10}, {"lift", 2}}),
         "(/obstacles/0) this crate floats 2.0 m"},
        {"a crate in the gap", withObstacle({{"kind", "crate"}, {"x", 22}}),
         "(/obstacles/0) this crate stands in the gap from x 20.0 to 25.0 (segment 1)"},
        {"a row running into the gap",
         withObstacle({{"kind", "crate"}, {"x", 16}, {"count", 3}, {"spacing", 3}}),
         "(/obstacles/0) piece 3 of this row of crates stands in the gap"},
        {"scenery over the gap", withObstacle({{"kind", "tree"}, {"x", 22}, {"z", 6}}),
         "(/obstacles/0) this tree stands in the gap"},
        {"a crate past the finish", withObstacle({{"kind", "crate"}, {"x", 95}}),
         "(/obstacles/0) this crate stands at x 95.0, past the finish at 85.0"},
        {"a crate before the track", withObstacle({{"kind", "crate"}, {"x", -20}}),
         "before the track begins at -15.0"},
        {"a bridge ending over the gap",
         withObstacle({{"kind", "bridge"}, {"x", 21}, {"length", 8}}),
         "(/obstacles/0) the end of this bridge at x 21.0 hangs over the gap"},
        {"a start in the gap", with("/spawnPoints/0", {{"x", 22}}),
         "(/spawnPoints/0) the start at x 22.0 stands in or at the edge of the gap"},
        {"a restart with its front wheel over the lip", with("/spawnPoints/1", {{"x", 19.5}}),
         "(/spawnPoints/1) the restart at checkpoint 1 at x 19.5 stands in or at the edge"},
        {"a restart placed by position past the finish",
         with("/spawnPoints/3", {{"position", {90, 0.02, 0}}}),
         "(/spawnPoints/3) the restart at checkpoint 3 stands at x 90.0, at or past the finish"},
        {"restarts out of order", with("/spawnPoints/3", {{"x", 50}}),
         "(/spawnPoints/3) the restart at checkpoint 3 at x 50.0 comes before the restart at "
         "checkpoint 2 at x 60.0"},
        {"a checkpoint in the gap", with("/checkpoints/0", {{"x", 23}}),
         "(/checkpoints/0) checkpoint 1 at x 23.0 stands in or at the edge of the gap"},
        {"a checkpoint past the finish", with("/checkpoints/1", {{"x", 86}}),
         "(/checkpoints/1) checkpoint 2 stands at x 86.0, at or past the finish at 85.0"},
        {"checkpoints out of order", with("/checkpoints/1", {{"x", 30}}),
         "(/checkpoints/1) checkpoint 2 at x 30.0 comes before checkpoint 1 at x 40.0"},
        {"a checkpoint behind the start", with("/checkpoints/0", {{"x", -5}}),
         "(/checkpoints/0) checkpoint 1 at x -5.0 comes before the start at x 0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string fault = faultOf(c.level);
        EXPECT_THAT(fault, HasSubstr("data file gap.json: "));
        EXPECT_THAT(fault, HasSubstr(c.fragment));
        EXPECT_THAT(fault, Not(HasSubstr("json.exception")));
    }
}

TEST(LevelPlacement, WhatRestsWhereARideMeetsItPasses) {
    const json cases[] = {
        shortLevel(),
        // On the floor at the bottom of the pit, a bridge from lip to lip, a stack, a sunk log,
        // scenery beside the track past the finish, a platform that moves through the air.
        withObstacle({{"kind", "tanktrap"}, {"x", 22}, {"y", -6}}),
        withObstacle({{"kind", "bridge"}, {"x", 19}, {"length", 7}}),
        withObstacle({{"kind", "crate"}, {"x", 10}, {"stack", 3}}),
        withObstacle({{"kind", "log"}, {"x", 10}, {"lift", -0.1}}),
        withObstacle({{"kind", "tree"}, {"x", 100}, {"z", 8}}),
        withObstacle({{"kind", "platform"}, {"x", 50}, {"lift", 2}, {"path", {{0, 0}, {0, 2}}}}),
        // A spawn pose given by its position, standing well clear of the gap.
        with("/spawnPoints/1", {{"position", {41, 0.02, 0}}}),
    };
    for (const json& level : cases) {
        SCOPED_TRACE(level.dump());
        EXPECT_EQ(faultOf(level), "");
    }
}

TEST(LevelPlacement, ParseFaultsSayWhereTheyAre) {
    struct Case {
        const char* what;
        std::string text;
        const char* fragment;
    };
    json noTrack = shortLevel();
    noTrack.erase("track");
    json noKind = withObstacle({{"x", 10}});
    const Case cases[] = {
        {"a number beyond a double", "{\n \"title\": \"x\",\n \"timeLimit\": 1e400\n}",
         "data file gap.json: line 3, column"},
        {"no track", noTrack.dump(), "(/track) 'track' is missing"},
        {"an obstacle of no kind", noKind.dump(), "(/obstacles/0/kind) 'kind' is missing"},
        {"a segment of two shapes",
         with("/track/0", {{"flat", 3}, {"ramp", 2}, {"rise", 1}}).dump(),
         "(/track/0) a segment has one shape, and this one gives 2: flat and ramp"},
        {"a gap with its drop is one shape",
         with("/track/1", {{"gap", 5}, {"drop", 1}, {"hill", 3}}).dump(), "gives 2: hill and gap"},
        {"broken text", "{ \"title\": ", "data file gap.json: parse error at line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string fault;
        try {
            game::levelFromText(c.text, "gap.json");
        } catch (const platform::SceneDataError& e) {
            fault = e.what();
        }
        EXPECT_THAT(fault, HasSubstr(c.fragment));
        EXPECT_THAT(fault, Not(HasSubstr("json.exception")));
    }
}

}  // namespace
