// A level's fingerprint follows what shapes a ride on it: a new title, author, description or
// medal times, or the same file laid out anew, keep it (and with it the level's best time and
// replays); a change to the track, to what stands on it, to a pose or to the time limit makes it
// another level.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/data/json_file.hpp"
#include "scenes/level_data.hpp"
#include "scenes/level_fingerprint.hpp"

namespace {

using nlohmann::json;

json levelOne() {
    return platform::parseJsonText(
        R"({"title": "Meadow", "timeLimit": 60,
            "medals": {"gold": 20, "silver": 30, "bronze": 40},
            "spawnPoints": [{"x": 0}, {"x": 40}, {"x": 60}, {"x": 70}],
            "checkpoints": [{"x": 40}, {"x": 60}],
            "track": [{"flat": 35}, {"ramp": 6, "rise": 1}, {"flat": 60}],
            "obstacles": [{"kind": "log", "x": 10}]})");
}

std::uint64_t fingerprintOf(const json& level, int indent = 1) {
    return game::levelFingerprint(game::levelFromText(level.dump(indent), "meadow.json"));
}

json patched(const json& patch) {
    return levelOne().patch(patch);
}

TEST(LevelFingerprint, FollowsWhatShapesTheRideAndNothingElse) {
    const std::uint64_t original = fingerprintOf(levelOne());
    EXPECT_EQ(fingerprintOf(levelOne(), -1), original) << "laid out on one line";
    EXPECT_EQ(fingerprintOf(levelOne(), 8), original) << "indented anew";
    const char* const keeps[] = {
        R"([{"op": "replace", "path": "/title", "value": "Green Meadow"}])",
        R"([{"op": "add", "path": "/author", "value": "Sam"},
            {"op": "add", "path": "/description", "value": "A first ride."}])",
        R"([{"op": "replace", "path": "/medals/gold", "value": 25}])",
        R"([{"op": "add", "path": "/obstacles/0/lift", "value": 0}])",  // a default given
    };
    for (const char* patch : keeps) {
        SCOPED_TRACE(patch);
        EXPECT_EQ(fingerprintOf(patched(json::parse(patch))), original);
    }
    const char* const changes[] = {
        R"([{"op": "replace", "path": "/timeLimit", "value": 61}])",
        R"([{"op": "replace", "path": "/track/1/rise", "value": 1.1}])",
        R"([{"op": "replace", "path": "/obstacles/0/x", "value": 11}])",
        R"([{"op": "add", "path": "/obstacles/0/name", "value": "Fallen"}])",
        R"([{"op": "replace", "path": "/spawnPoints/2", "value": {"x": 61}}])",
        R"([{"op": "add", "path": "/theme", "value": {"track": {"surface": "snow"}}}])",
    };
    for (const char* patch : changes) {
        SCOPED_TRACE(patch);
        EXPECT_NE(fingerprintOf(patched(json::parse(patch))), original);
    }
}

}  // namespace
