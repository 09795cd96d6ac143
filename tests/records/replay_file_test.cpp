// Replay files: what is written comes back exactly, and a file that is not a replay of this
// version of the game, or is damaged anywhere, is refused whole with a message that says why.

#include <gmock/gmock.h>

#include <fstream>

#include "records/game_version.hpp"
#include "records/replay.hpp"
#include "records/replay_library.hpp"
#include "support/test_engine.hpp"

namespace {

using game::Replay;
using game::ReplayError;
using testing::HasSubstr;

Replay sampleReplay() {
    Replay r;
    r.gameVersion = game::kGameVersion;
    r.scene = "Level3";
    r.vehicle = 2;
    r.checkPoint = 0;
    r.seed = 0x1234'5678'9ABC'DEF0ull;
    r.levelFingerprint = 42;
    r.bikesFingerprint = 43;
    r.levelFile = "/home/maker/levels/hop.json";
    r.startTime = 31.0166666666667;
    r.ending = "LevelComplete";
    r.ridingHundredths = 3725;
    r.level = 4;
    r.okFrame = 1;
    r.frames = {
        {.gameDelta = 1.0 / 60, .fixedSteps = 0, .hasFrameInput = true},
        {.gameDelta = 1.0 / 60,
         .fixedSteps = 1,
         .hasFrameInput = true,
         .frameInput = {.accelerate = true, .left = true, .leftORright = true, .checkRotation = 1},
         .stepInputs = 1},
        {.gameDelta = 0.0, .fixedSteps = 2, .stepInputs = 2}};
    r.steps = {{.accelerate = true, .checkSpeed = 1, .tilt = -0.3f},
               {.brake = true, .right = true, .checkSpeed = 2, .checkRotation = 2, .tilt = 0.25f},
               {.left = true, .checkRotation = 1}};
    r.checks = {{0, 0xAAAA}, {25, 0xBBBB}};
    r.finalHash = 0xFEEDu;
    r.splits = {120, 300};
    r.ghost.parts = {"Frame", "RearWheel"};
    r.ghost.poses = {{{1, 2, 3}, glm::angleAxis(0.3f, glm::vec3(0, 0, 1))},
                     {{4, 5, 6}, glm::quat(1, 0, 0, 0)}};
    return r;
}

TEST(ReplayFile, WhatIsWrittenComesBackExactly) {
    const Replay r = sampleReplay();
    const Replay back = Replay::decode(r.encode());
    EXPECT_EQ(back.gameVersion, r.gameVersion);
    EXPECT_EQ(back.scene, r.scene);
    EXPECT_EQ(back.vehicle, 2);
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_EQ(back.levelFingerprint, 42u);
    EXPECT_EQ(back.bikesFingerprint, 43u);
    EXPECT_EQ(back.levelFile, r.levelFile);
    EXPECT_EQ(back.startTime, r.startTime) << "the clock comes back to the bit";
    EXPECT_EQ(back.ending, "LevelComplete");
    EXPECT_EQ(back.ridingHundredths, 3725);
    EXPECT_EQ(back.level, 4);
    EXPECT_EQ(back.okFrame, 1);
    EXPECT_EQ(back.frames, r.frames);
    EXPECT_EQ(back.steps, r.steps);
    EXPECT_EQ(back.checks, r.checks);
    EXPECT_EQ(back.finalHash, r.finalHash);
    EXPECT_EQ(back.splits, r.splits);
    EXPECT_EQ(back.ghost.parts, r.ghost.parts);
    ASSERT_EQ(back.ghost.sampleCount(), 1u);
    for (std::size_t i = 0; i < r.ghost.poses.size(); ++i) {
        EXPECT_EQ(back.ghost.poses[i].position, r.ghost.poses[i].position);
        EXPECT_NEAR(glm::dot(back.ghost.poses[i].rotation, r.ghost.poses[i].rotation), 1.0f, 1e-6f)
            << "rotations come back to a 32767th";
    }
    EXPECT_EQ(r.totalSteps(), 3u);
    EXPECT_DOUBLE_EQ(r.seconds(), 2.0 / 60);
}

TEST(ReplayFile, AnythingButAWholeReplayOfThisVersionIsRefusedSayingWhy) {
    const std::vector<std::uint8_t> good = sampleReplay().encode();
    Replay other = sampleReplay();
    other.gameVersion = "0.9.1";
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* says;
    };
    auto cut = [&](std::size_t n) {
        return std::vector<std::uint8_t>(good.begin(), good.begin() + n);
    };
    auto flipped = [&](std::size_t at) {
        auto b = good;
        b[at] ^= 0x10;
        return b;
    };
    auto withFormat = [&](std::uint8_t f) {
        auto b = good;
        b[8] = f;  // the format follows the eight bytes of the file's mark
        return b;
    };
    auto longer = good;
    longer.insert(longer.end() - 8, {1, 2, 3});
    const Case cases[] = {
        {"an empty file", {}, "damaged"},
        {"some other file", {'{', '"', 'a', '"', ':', '1', '}', '\n', 0, 0, 0, 0}, "not a replay"},
        {"another version", other.encode(), "recorded with Stunt Trials 0.9.1"},
        {"another format", withFormat(7), "format 7"},
        {"cut inside the header", cut(20), "damaged"},
        {"cut inside the tape", cut(good.size() / 2), "damaged"},
        {"cut before its checksum", cut(good.size() - 3), "damaged"},
        {"a bit flipped in the tape", flipped(good.size() / 2), "checksum"},
        {"a bit flipped in the checksum", flipped(good.size() - 1), "checksum"},
        {"bytes where none belong", longer, "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Replay::decode(c.bytes);
            ADD_FAILURE() << "decoded";
        } catch (const ReplayError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.says));
        }
    }
}

class ReplayFiles : public testing_support::EngineTest {};

TEST_F(ReplayFiles, TheLibraryKeepsTheLastFiveRunsNewestFirstAndABestPerTrack) {
    const game::ReplayLibrary library = game::ReplayLibrary::beside(store());
    EXPECT_EQ(library.folder(), dir_.path() / "replays");
    for (int run = 1; run <= 7; ++run) {
        Replay r = sampleReplay();
        r.vehicle = run;
        library.keepRun(r);
    }
    for (int n = 1; n <= game::ReplayLibrary::kKeptRuns; ++n)
        EXPECT_EQ(Replay::load(library.lastRun(n)).vehicle, 8 - n) << "last-" << n;
    EXPECT_FALSE(std::filesystem::exists(library.lastRun(6)));

    const game::RunKey level3{game::RunKey::Kind::Level, 3}, course3{game::RunKey::Kind::Course, 3};
    EXPECT_FALSE(library.loadBest(level3));
    library.keepBest(level3, sampleReplay());
    EXPECT_EQ(library.best(level3).filename(), "best-level03.replay");
    EXPECT_EQ(library.best(course3).filename(), "best-course03.replay");
    EXPECT_TRUE(library.loadBest(level3));
    EXPECT_FALSE(library.loadBest(course3));

    std::ofstream(library.best(level3), std::ios::trunc) << "garbage";
    EXPECT_FALSE(library.loadBest(level3)) << "a damaged best run gives no ghost, and no fault";
    EXPECT_TRUE(log_.contains("Replay", "No ghost"));
}

TEST_F(ReplayFiles, LoadingNamesTheFileAndRefusesWhatIsNoFile) {
    EXPECT_THAT([&] { Replay::load(dir_.path() / "none.replay"); },
                testing::ThrowsMessage<ReplayError>(HasSubstr("none.replay")));
    EXPECT_THROW(Replay::load(dir_.path()), ReplayError) << "a folder";
    std::ofstream(dir_.path() / "bad.replay") << "not a replay at all";
    EXPECT_THAT([&] { Replay::load(dir_.path() / "bad.replay"); },
                testing::ThrowsMessage<ReplayError>(HasSubstr("bad.replay: this is not a replay")));
}

}  // namespace
