// The level editor played by input files, in the window and headless, as a maker would use it
// from the main menu: a checkpoint and a tree dragged along the track, a segment's end dragged to
// lengthen it, a gap put in and made shorter, the level saved. The level it saves is one that
// level check accepts and the planner proves; PLAN IT proves it from the editor itself, and
// RIDE IT rides it.

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "desktop/game_process.hpp"
#include "support/test_engine.hpp"

namespace {

using testing::HasSubstr;

// Screen points (pixels, origin bottom left) of the editor's view of a new level, which shows
// x -15 m to 65 m at 15.5 pixels a metre with the ground at 431 (x 0 is at 252.5).
constexpr const char* kMaking =
    "1 click EditorButton\n"
    // Checkpoint 1, at x 40, back to x 30.
    "2.0 mouse down 872 470\n2.1 mouse move 800 470\n2.2 mouse move 717 470\n2.3 mouse up\n"
    // A tree, put at the view's middle (x 25), to x 15.
    "2.5 click AddTreeButton\n"
    "3.0 mouse down 640 477\n3.1 mouse move 560 477\n3.2 mouse move 485 477\n3.3 mouse up\n"
    // The first flat's end, at x 25, out to x 30: what stands beyond moves with it.
    "3.6 mouse down 640 431\n3.7 mouse move 680 431\n3.8 mouse move 717 431\n3.9 mouse up\n"
    // The first flat chosen, a gap after it, two metres long instead of four.
    "4.2 mouse down 330 420\n4.3 mouse up\n"
    "4.5 click AddGapButton\n"
    "4.7 click Property0Down\n4.8 click Property0Down\n4.9 click Property0Down\n"
    "5.0 click Property0Down\n"
    "5.2 click SaveButton\n";

struct Making {
    const char* name;
    bool headless;
    std::string then;  // after the level is made
    double seconds;
};

void PrintTo(const Making& m, std::ostream* os) {
    *os << m.name;
}

class EditorByInputFile : public ::testing::TestWithParam<Making> {
  protected:
    testing_support::TempDir dir;
    std::filesystem::path level() { return dir.path() / "levels" / "my-level-1.json"; }
    testing_support::GameRun game(std::vector<std::string> args, const char* log) {
        args.insert(args.end(), {"--store", (dir.path() / "progress.db").string()});
        return tool(args, log);
    }
    testing_support::GameRun tool(const std::vector<std::string>& args, const char* log) {
        return testing_support::runGame(args, dir.path() / log);
    }
};

TEST_P(EditorByInputFile, MakesALevelThatLevelCheckAcceptsAndThePlannerProves) {
    const Making& m = GetParam();
    const auto input = dir.path() / "make.input";
    std::ofstream(input) << kMaking << m.then;
    std::vector<std::string> args = {"--scene",      "Mainmenu",  "--input",
                                     input.string(), "--seconds", std::to_string(m.seconds)};
    if (m.headless) args.push_back("--headless");
    const testing_support::GameRun run = game(args, "make.log");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_THAT(run.log, HasSubstr("Saved to " + level().string()));

    std::ifstream in(level());
    ASSERT_TRUE(in) << "the editor saves in the player's levels folder";
    const nlohmann::json made = nlohmann::json::parse(in);
    EXPECT_EQ(made["checkpoints"][0]["x"], 37.0)
        << "dragged to 30, moved on by the flat's 5 m and the gap's 2 m";
    EXPECT_EQ(made["obstacles"][0]["x"], 15.0);
    EXPECT_EQ(made["track"][0]["flat"], 45.0);
    EXPECT_EQ(made["track"][1]["gap"], 2.0);

    if (m.then.find("PlanItButton") != std::string::npos) {
        EXPECT_THAT(run.log, HasSubstr("The planner on " + level().string() + ": Proof written"));
    } else {
        const testing_support::GameRun plan = tool({"level", "plan", level().string()}, "plan.log");
        EXPECT_EQ(plan.exitCode, 0) << plan.log;
    }
    const testing_support::GameRun check = tool({"level", "check", level().string()}, "check.log");
    EXPECT_EQ(check.exitCode, 0) << check.log;
    EXPECT_THAT(check.log, HasSubstr("my-level-1.json: its proof finishes"));
    if (m.then.find("RideItButton") != std::string::npos) {
        EXPECT_THAT(run.log, HasSubstr("Scene 'FileLevel' loaded"));
    }
}

const Making kMakings[] = {
    // The planner takes real seconds: the window's frames wait for them, headless ones do not.
    {"InTheWindowThenPlanIt", false, "6 click PlanItButton\n", 25},
    {"HeadlessThenRideIt", true, "6 click RideItButton\n", 8},
};

INSTANTIATE_TEST_SUITE_P(Editor, EditorByInputFile, testing::ValuesIn(kMakings),
                         [](const testing::TestParamInfo<Making>& m) { return m.param.name; });

}  // namespace
