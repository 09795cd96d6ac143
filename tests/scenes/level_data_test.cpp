// Level data files: every level loads; a bad file refuses its scene and says where the fault is.

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>

#include "platform/data/json_file.hpp"
#include "scenes/level_data.hpp"
#include "support/test_engine.hpp"

namespace {

class LevelData : public testing_support::EngineTest {
  protected:
    /// Points the data folder at a temporary copy whose level 1 reads `json`.
    void writeLevel1(const std::string& json) {
        std::filesystem::create_directories(dir_.path() / "data/levels");
        std::ofstream(dir_.path() / "data/levels/level01.json") << json;
        original_ = platform::dataDirectory();
        setenv("STUNT_TRIALS_DATA", (dir_.path() / "data").c_str(), 1);
    }
    void TearDown() override {
        if (!original_.empty()) setenv("STUNT_TRIALS_DATA", original_.c_str(), 1);
    }
    std::filesystem::path original_;
};

TEST_F(LevelData, EveryLevelOfTheGameLoads) {
    for (int n = 1; n <= 15; ++n) {
        SCOPED_TRACE(n);
        game::LevelData level = game::loadLevelData(n);
        EXPECT_GT(level.timeLimit, 0.0f);
        EXPECT_EQ(level.spawnPoints.size(), 4u);
    }
    EXPECT_EQ(game::levelFileName(7), "levels/level07.json");
}

TEST_F(LevelData, BadFileRefusesTheSceneNamingFileAndPath) {
    const std::string pose = R"({"position": [0, 1, 0], "rotation": [0, 0, 0]})";
    const std::string four = "[" + pose + "," + pose + "," + pose + "," + pose + "]";
    struct Case {
        const char* what;
        std::string json;
        const char* fragment;  // what the log line must point at
    };
    const Case cases[] = {
        {"not JSON", "{ \"title\": ", "parse error"},
        {"missing field", R"({"title": "x", "spawnPoints": )" + four + "}",
         "'timeLimit' not found"},
        {"wrong type", R"({"title": "x", "timeLimit": "long", "spawnPoints": )" + four + "}",
         "(/timeLimit)"},
        {"three spawns",
         R"({"title": "x", "timeLimit": 60, "spawnPoints": [)" + pose + "," + pose + "," + pose +
             "]}",
         "(/spawnPoints)"},
        {"bad position",
         R"({"title": "x", "timeLimit": 60, "spawnPoints": [)" + pose + "," +
             R"({"position": [1, 2], "rotation": [0, 0, 0]})" + "," + pose + "," + pose + "]}",
         "(/spawnPoints/1/position)"},
    };
    registerGameScenes();
    ASSERT_TRUE(engine().scenes().switchNow("Game Over"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeLevel1(c.json);
        log_.clear();
        engine().scenes().loadSceneAsync("Level1");
        frames(4);
        EXPECT_EQ(engine().scenes().activeName(), "Game Over") << "the bad scene was loaded";
        EXPECT_TRUE(log_.contains("Scene 'Level1' refused"));
        EXPECT_TRUE(log_.contains("level01.json"));
        EXPECT_TRUE(log_.contains(c.fragment)) << log_.lines().back().text;
    }
}

}  // namespace
