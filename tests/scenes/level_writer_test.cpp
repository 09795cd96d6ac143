// A level written back as its file reads back as the same level: every level of the game, with
// its theme, its obstacles of every kind and its poses, through the text the editor saves.

#include <gtest/gtest.h>

#include "platform/data/json_file.hpp"
#include "scenes/level_data.hpp"
#include "scenes/level_fingerprint.hpp"
#include "scenes/level_writer.hpp"

namespace {

void expectSameLevel(const game::LevelData& original) {
    const std::string text = game::levelFileText(original);
    const game::LevelData back = game::levelFromText(text, "written.json");
    EXPECT_EQ(game::levelFingerprint(back), game::levelFingerprint(original)) << text;
    EXPECT_EQ(back.title, original.title);
    EXPECT_EQ(back.author, original.author);
    EXPECT_EQ(back.description, original.description);
    EXPECT_EQ(back.medals.has_value(), original.medals.has_value());
    if (back.medals && original.medals) {
        EXPECT_EQ(back.medals->gold, original.medals->gold);
        EXPECT_EQ(back.medals->bronze, original.medals->bronze);
    }
    EXPECT_EQ(game::levelFileText(back), text) << "written again, the same text";
}

TEST(LevelWriter, EveryLevelOfTheGameReadsBackAsItself) {
    for (int n = 1; n <= 15; ++n) {
        SCOPED_TRACE(n);
        expectSameLevel(game::loadLevelData(n));
    }
    SCOPED_TRACE("the test track");
    expectSameLevel(game::loadLevelFile("levels/testtrack.json"));
}

TEST(LevelWriter, WhatNoLevelOfTheGameGivesReadsBackToo) {
    // Every kind of segment and of obstacle, each key a kind takes, a pose by position with a
    // rotation, a gate by position, a floor, an author and a description.
    const game::LevelData level = game::levelFromText(R"({
        "title": "Everything", "author": "Sam", "description": "All at once.", "timeLimit": 90.5,
        "theme": {"backdrop": "skyline", "clouds": 0.7, "land": {"surface": "snow"}},
        "spawnPoints": [{"position": [0, 0.3, 0], "rotation": [0, 0, 5]}, {"x": 60},
                        {"x": 110}, {"x": 130}],
        "checkpoints": [{"position": [60, 0.02, 0]}, {"x": 110}],
        "floor": -20,
        "track": [{"flat": 25, "name": "Start", "dirt": false}, {"ramp": 6, "rise": 1.25},
                  {"curve": 8, "rise": -1, "surface": "asphalt", "color": "paint"},
                  {"hill": 10, "height": 1.5}, {"bumps": 8, "count": 4, "height": 0.3},
                  {"kicker": 4, "rise": 1}, {"gap": 4, "drop": 1}, {"flat": 20},
                  {"step": 0.3}, {"drop": 0.5}, {"stairs": 3, "height": -0.2, "tread": 2},
                  {"points": [[2, 0.5], [4, 0.4], [6, 0]], "smooth": true}, {"flat": 60}],
        "obstacles": [
          {"kind": "crate", "name": "Loose", "x": 30, "dynamic": true, "mass": 20, "count": 2,
           "spacing": 1.5, "angle": 10, "color": [0.2, 0.4, 0.6]},
          {"kind": "barrel", "x": 32, "upright": true, "z": 1},
          {"kind": "log", "x": 34, "stack": 2, "size": [0.5, 0.5, 3], "surface": "wood"},
          {"kind": "seesaw", "x": 95, "pivot": 0.5, "limit": 10, "mass": 50},
          {"kind": "plank", "x": 100, "mass": 12},
          {"kind": "platform", "x": 105, "path": [[0, 0], [0, 2]], "period": 5, "phase": 0.25,
           "pause": 1},
          {"kind": "tree", "x": 10, "z": 6}]})",
                                                      "everything.json");
    expectSameLevel(level);
}

}  // namespace
