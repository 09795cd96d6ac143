// The player's settings file against the built game: a key bound in it rides the bike through
// the devices' own path (an input file's keys take the keyboard's), the key it took over no
// longer does, and a file the game cannot use leaves the defaults in effect, says so in the log
// and stays as the player wrote it.

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/game_process.hpp"
#include "support/test_engine.hpp"

namespace {

struct Ride {
    const char* name;
    const char* settings;  // the file's text
    const char* input;
    std::vector<std::string> wants;  // in this order in the run's log, then the store's dump
};

const Ride kRides[] = {
    {"AKeyBoundToTheThrottleRidesToTheFinish",
     R"({"version": 1, "controls": {"keys": {"up": "k"}}})",
     "7 key down k\n",
     {"Stopped in scene 'Game Over'", "GameOver=LevelComplete"}},
    {"TheThrottlesOwnKeyBoundAwayLeavesTheBikeStanding",
     R"({"version": 1, "controls": {"keys": {"up": "k"}}})",
     "7 key down up\n",
     {"Stopped in scene 'Game Over'", "GameOver=TimeUp"}},
    {"AnUnusableFileRidesWithTheDefaults",
     R"({"version": 1, "sound": {"master": 3}, "controls": {"keys": {"up": "k"}}})",
     "7 key down up\n",
     {"not used", "/sound/master", "GameOver=LevelComplete"}},
    {"AFileThatIsNoJsonRidesWithTheDefaults",
     "{\"controls\": {\"keys\": {\"up\": ",
     "7 key down up\n",
     {"not used", "GameOver=LevelComplete"}},
};

void PrintTo(const Ride& r, std::ostream* os) {
    *os << r.name;
}

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class RemappedControls : public ::testing::TestWithParam<Ride> {
  protected:
    testing_support::TempDir dir;
    testing_support::GameRun game(std::vector<std::string> args, const char* log) {
        args.insert(args.end(), {"--store", (dir.path() / "progress.db").string()});
        return testing_support::runGame(args, dir.path() / log);
    }
};

TEST_P(RemappedControls, TheSettingsFileReachesTheBike) {
    const Ride& r = GetParam();
    const auto settings = dir.path() / "settings.json";
    std::ofstream(settings) << r.settings;
    const auto input = dir.path() / "ride.input";
    std::ofstream(input) << r.input;
    ASSERT_EQ(game({"store", "set-int", "Vehicle", "1"}, "set.log").exitCode, 0);

    const testing_support::GameRun run =
        game({"--headless", "--scene", "TestTrack", "--until-scene", "Game Over", "--seconds",
              "120", "--settings", settings.string(), "--input", input.string()},
             "run.log");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const std::string log = run.log + game({"store", "dump"}, "dump.log").log;
    std::size_t from = 0;
    for (const std::string& want : r.wants) {
        const std::size_t at = log.find(want, from);
        EXPECT_NE(at, std::string::npos) << "'" << want << "' (in order) in\n" << log;
        if (at != std::string::npos) from = at + want.size();
    }
    EXPECT_EQ(fileText(settings), r.settings) << "only SAVE writes the settings file";
}

INSTANTIATE_TEST_SUITE_P(Rides, RemappedControls, testing::ValuesIn(kRides),
                         [](const testing::TestParamInfo<Ride>& p) { return p.param.name; });

}  // namespace
