// `stunt-trials level check`, as a level maker runs it: its exit status says whether the level's
// proof rides to the finish on the frame its header gives (0), rides otherwise (1), or whether
// the level or the proof cannot be read at all (2). A check saves nothing, and leaves nothing
// behind in the temporary folder.

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <regex>

#include "app/command_line.hpp"
#include "app/level_commands.hpp"
#include "support/test_engine.hpp"

namespace {

/// A short level of one flat stretch, in a level maker's folder (levels/, proofs/ beside it).
constexpr const char* kLevel = R"({
 "title": "Flat Out",
 "timeLimit": 30,
 "spawnPoints": [{"x": 0}, {"x": 10}, {"x": 20}, {"x": 30}],
 "track": [{"flat": 50}]
})";

class LevelCheck : public ::testing::Test {
  protected:
    LevelCheck() {
        std::filesystem::create_directories(dir_.path() / "levels");
        std::filesystem::create_directories(dir_.path() / "proofs");
        std::filesystem::create_directories(tmp_.path());
        std::ofstream(level()) << kLevel;
        // The sessions' own temporary folders go here, where the test can see them.
        if (const char* old = std::getenv("TMPDIR")) oldTmp_ = old;
        setenv("TMPDIR", tmp_.path().c_str(), 1);
    }
    ~LevelCheck() override {
        if (oldTmp_)
            setenv("TMPDIR", oldTmp_->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    std::filesystem::path level() const { return dir_.path() / "levels" / "flat.json"; }
    std::filesystem::path proof() const { return dir_.path() / "proofs" / "flat.input"; }

    /// `level check FILE` with `more` arguments: its exit status, with what it printed.
    int check(const std::filesystem::path& file, std::vector<std::string> more = {}) {
        std::vector<std::string> args{"stunt-trials", "level", "check", file.string()};
        args.insert(args.end(), more.begin(), more.end());
        std::vector<const char*> argv;
        for (const std::string& a : args) argv.push_back(a.c_str());
        const game::ParseResult parsed =
            game::parseCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_TRUE(parsed.options);
        if (!parsed.options) return -1;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = game::runLevelCommand(*parsed.options);
        printed_ = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        return status;
    }
    /// The frame the throttle alone reaches the finish on.
    int throttleFinishFrame() {
        EXPECT_EQ(check(level(), {"--throttle"}), 0) << printed_;
        std::smatch m;
        EXPECT_TRUE(std::regex_search(printed_, m, std::regex("\\(frame (\\d+)\\)"))) << printed_;
        return m.empty() ? 0 : std::stoi(m[1]);
    }
    void writeProof(int finishFrame) {
        std::ofstream(proof()) << "# finish: frame " << finishFrame << "\n0 key down up\n";
    }

    testing_support::TempDir dir_;
    testing_support::TempDir tmp_;
    std::optional<std::string> oldTmp_;
    std::string printed_;
};

TEST_F(LevelCheck, ExitsBySayingWhetherTheProofRidesToItsFrame) {
    const int frame = throttleFinishFrame();
    ASSERT_GT(frame, 0);
    struct Case {
        const char* what;
        int proofFrame;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"the proof's own frame", frame, 0, "its proof finishes"},
        {"a frame later", frame + 1, 1, "but its proof says frame"},
        {"a frame earlier", frame - 1, 1, "but its proof says frame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeProof(c.proofFrame);
        EXPECT_EQ(check(level()), c.status) << printed_;
        EXPECT_THAT(printed_, testing::HasSubstr(c.says));
    }
}

TEST_F(LevelCheck, ALevelOrProofThatCannotBeReadExitsTwo) {
    writeProof(100);
    const auto broken = dir_.path() / "levels" / "broken.json";
    std::ofstream(broken) << R"({"title": "Broken", "timeLimit": 30)";
    const auto badProof = dir_.path() / "bad.input";
    std::ofstream(badProof) << "1 key down up\n2 jump\n";
    struct Case {
        const char* what;
        std::filesystem::path file;
        std::vector<std::string> more;
        const char* says;
    };
    const Case cases[] = {
        {"a level that is no JSON", broken, {}, "Bad level file: data file"},
        {"a folder", dir_.path() / "levels", {}, "is a folder"},
        {"a level that is not there", dir_.path() / "levels" / "none.json", {}, "does not exist"},
        {"a device", "/dev/zero", {}, "is a device"},
        {"a proof that is no input file", level(), {"--proof", badProof.string()}, "Bad proof"},
        {"a proof that is a folder", level(), {"--proof", dir_.path().string()}, "is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(check(c.file, c.more), 2) << printed_;
        EXPECT_THAT(printed_, testing::HasSubstr(c.says));
    }
}

TEST_F(LevelCheck, AChecksRideLeavesNothingBehind) {
    writeProof(throttleFinishFrame());
    ASSERT_EQ(check(level()), 0) << printed_;
    EXPECT_EQ(check(level(), {"--proof", "/no/such.input"}), 1) << "no proof to ride";
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::recursive_directory_iterator(tmp_.path()))
        left.push_back(e.path().string());
    EXPECT_THAT(left, testing::IsEmpty()) << "a session that saves nothing writes nothing";
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "replays"));
}

}  // namespace
