// Replay files: what is written comes back exactly, and a file that is not a replay of this
// version of the game, or is damaged anywhere, is refused whole with a message that says why.

#include <gmock/gmock.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <limits>
#include <optional>

#include "platform/store/progress_store.hpp"
#include "platform/store/store_fixture.hpp"
#include "progress/keys.hpp"
#include "records/game_version.hpp"
#include "records/replay.hpp"
#include "records/replay_library.hpp"
#include "records/replay_recorder.hpp"
#include "support/test_engine.hpp"

namespace {

using game::Replay;
using game::ReplayError;
using testing::HasSubstr;

// A small replay whose counts agree with each other: the frames' fixedSteps (0 + 1 + 2) add up to
// the three entries in steps, and so do their stepInputs. Keep them in agreement when changing
// either list, since the tests below encode it, save it and count on its totals.
Replay sampleReplay() {
    Replay r;
    r.gameVersion = game::kGameVersion;
    r.scene = "Level3";
    r.vehicle = 2;
    r.checkPoint = 0;
    r.seed = 0x1234'5678'9ABC'DEF0ull;
    r.dataFingerprint = 42;
    // A fraction that no double holds exactly, so a clock rounded on its way through the file
    // would show up in the exact comparison of the round trip.
    r.startTime = 31.0166666666667;
    r.ending = "LevelComplete";
    r.ridingHundredths = 3725;
    r.level = 4;
    r.okFrame = 1;
    // The three frames differ on purpose: one runs no fixed step, one carries input for both the
    // frame and its step, and one has no game time yet runs two steps.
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
    // Poses lie in one flat list, a pose for each part in turn, so two parts with two poses make a
    // single sample.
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
    EXPECT_EQ(back.dataFingerprint, 42u);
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
    // This has to stop the test on a mismatch, because the loop below indexes the decoded poses by
    // the original's size.
    ASSERT_EQ(back.ghost.sampleCount(), 1u);
    for (std::size_t i = 0; i < r.ghost.poses.size(); ++i) {
        EXPECT_EQ(back.ghost.poses[i].position, r.ghost.poses[i].position);
        // The dot product of two unit quaternions is 1 when they match. One that came back with
        // its sign turned describes the same rotation but gives -1, and would fail here.
        EXPECT_NEAR(glm::dot(back.ghost.poses[i].rotation, r.ghost.poses[i].rotation), 1.0f, 1e-6f)
            << "rotations come back to a 32767th";
    }
    // Three is 0 + 1 + 2 over the frames' fixedSteps. The seconds below are likewise the sum of
    // the game deltas, 1/60 + 1/60 + 0, without the start time.
    EXPECT_EQ(r.totalSteps(), 3u);
    EXPECT_DOUBLE_EQ(r.seconds(), 2.0 / 60);
}

TEST(ReplayFile, AnythingButAWholeReplayOfThisVersionIsRefusedSayingWhy) {
    const std::vector<std::uint8_t> good = sampleReplay().encode();
    // The changed version is encoded afresh rather than patched into the bytes, so this file is
    // whole in itself and the version is the one thing to refuse it for.
    Replay other = sampleReplay();
    other.gameVersion = "0.9.1";
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* says;
    };
    // Keeps the first n bytes; n must not exceed the size of the good file, or the iterator runs
    // past its end.
    auto cut = [&](std::size_t n) {
        return std::vector<std::uint8_t>(good.begin(), good.begin() + n);
    };
    // Turns over a single bit and leaves the length alone, so what is left to notice the change in
    // these cases is the checksum.
    auto flipped = [&](std::size_t at) {
        auto b = good;
        b[at] ^= 0x10;
        return b;
    };
    // Nothing but this byte changes and the closing checksum stays as it was. The case still
    // expects the message to name the format, so a checksum complaint must not come first.
    auto withFormat = [&](std::uint8_t f) {
        auto b = good;
        b[8] = f;  // the format follows the eight bytes of the file's mark
        return b;
    };
    auto longer = good;
    // The extra bytes go in ahead of the last eight, so the file still ends exactly as the good
    // one does and its end alone does not give it away.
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
        // Reaching ADD_FAILURE means that decode returned. An exception of another type is not
        // caught here and fails the test too, so each refusal has to be a ReplayError.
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
    // Two runs more than are kept, each marked with its number in vehicle so that the files can be
    // told apart afterwards.
    for (int run = 1; run <= 7; ++run) {
        Replay r = sampleReplay();
        r.vehicle = run;
        library.keepRun(r);
    }
    // The newest run is last-1: 8 - 1 gives run 7, and last-5 holds run 3. Runs 1 and 2 have
    // dropped off the end.
    for (int n = 1; n <= game::ReplayLibrary::kKeptRuns; ++n)
        EXPECT_EQ(Replay::load(library.lastRun(n)).vehicle, 8 - n) << "last-" << n;
    EXPECT_FALSE(std::filesystem::exists(library.lastRun(6)));

    const game::RunKey level3{game::RunKey::Kind::Level, 3}, course3{game::RunKey::Kind::Course, 3};
    EXPECT_FALSE(library.loadBest(level3, store()));
    // The order a finished run follows: stage the file, store its time, then settle. The stored
    // time has to equal the replay's own 3725, since loadBest gives a ghost for a matching time.
    library.stageBest(level3, sampleReplay());
    store().setInt("BestTime3", sampleReplay().ridingHundredths);
    library.settleBest(level3, 3725);
    EXPECT_EQ(library.best(level3).filename(), "best-level03.replay");
    EXPECT_EQ(library.best(course3).filename(), "best-course03.replay");
    EXPECT_TRUE(std::filesystem::exists(library.best(level3)));
    EXPECT_FALSE(std::filesystem::exists(library.stagedBest(level3)));
    EXPECT_TRUE(library.loadBest(level3, store()));
    // Course 3 shares its number with level 3, but neither that level's file nor its stored time
    // may answer for it.
    EXPECT_FALSE(library.loadBest(course3, store()));
}

// A new best run is staged before its time is stored, and takes the best's place once the time
// is safely stored. A game stopped at any point of that (killed, the power gone) leaves one of
// these states behind; each reads as the run of the stored best time, or as no ghost, and never
// as a ghost of another time.
TEST_F(ReplayFiles, ABestRunIsTheRunOfTheStoredBestTimeWhateverAFaultLeftBehind) {
    const game::ReplayLibrary library = game::ReplayLibrary::beside(store());
    const game::RunKey level3{game::RunKey::Kind::Level, 3};
    struct Case {
        const char* what;
        // An empty optional means that the time or the file is absent before the load; in the two
        // fields below it means that no ghost, or no best file, is expected afterwards.
        std::optional<int> stored, staged, kept;  // hundredths: the store's, the two files'
        std::optional<int> loads;                 // the ghost's time; none: no ghost
        std::optional<int> keptAfter;             // the best file's time afterwards
    };
    const Case cases[] = {
        {"stopped before the new run was staged", 4000, {}, 4000, 4000, 4000},
        {"stopped after it was staged, before its time was stored", 4000, 3725, 4000, 4000, 4000},
        {"stopped after its time was stored, before it became the best", 3725, 3725, 4000, 3725,
         3725},
        {"the first best, stopped before its time was stored", {}, 3725, {}, {}, {}},
        {"the first best, stopped after its time was stored", 3725, 3725, {}, 3725, 3725},
        {"a best file of another time", 4000, {}, 3000, {}, 3000},
        {"a best file without a best time", {}, {}, 3725, {}, 3725},
        {"a best time without a file", 3725, {}, {}, {}, {}},
    };
    auto replayOf = [](int hundredths) {
        Replay r = sampleReplay();
        r.ridingHundredths = hundredths;
        return r;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty folder, otherwise a best file settled by one case would
        // be found by the next.
        std::filesystem::remove_all(library.folder());
        std::filesystem::create_directories(library.folder());
        // Both files are written straight to their places, without stageBest or settleBest, so
        // that states in which a run was stopped halfway can be set up directly.
        if (c.staged) replayOf(*c.staged).save(library.stagedBest(level3));
        if (c.kept) replayOf(*c.kept).save(library.best(level3));
        // Zero stands for no best time. It is written even when the case has none, because the
        // store still holds the time of the case before.
        store().setInt("BestTime3", c.stored.value_or(0));
        // Loading also settles what was left behind. With 3725 stored and staged, the staged run
        // replaces the best of 4000 and is returned; with 4000 stored, the staged 3725 is
        // discarded and the old best is returned.
        const std::optional<Replay> ghost = library.loadBest(level3, store());
        ASSERT_EQ(ghost.has_value(), c.loads.has_value());
        if (ghost) EXPECT_EQ(ghost->ridingHundredths, *c.loads);
        EXPECT_FALSE(std::filesystem::exists(library.stagedBest(level3))) << "settled";
        ASSERT_EQ(std::filesystem::exists(library.best(level3)), c.keptAfter.has_value());
        if (c.keptAfter)
            EXPECT_EQ(Replay::load(library.best(level3)).ridingHundredths, *c.keptAfter);
    }
    // The last case left 3725 stored and no best file, so the missing ghost is down to the garbage
    // and not to a missing time. The temporary stream closes at the end of this statement, which
    // puts the text in the file before it is read.
    std::ofstream(library.best(level3), std::ios::trunc) << "garbage";
    EXPECT_FALSE(library.loadBest(level3, store())) << "a damaged best run: no ghost, no fault";
    EXPECT_TRUE(log_.contains("Replay", "No ghost"));
}

// While the new best time waits in memory for the disk (another program holds the store), the
// staged run is the ghost but does not take the best's place: the time could still be lost.
TEST_F(ReplayFiles, AStagedBestStaysStagedUntilItsTimeIsOnDisk) {
    const game::ReplayLibrary library = game::ReplayLibrary::beside(store());
    const game::RunKey level3{game::RunKey::Kind::Level, 3};
    Replay old = sampleReplay();
    old.ridingHundredths = 4000;
    old.save(library.best(level3));
    store().setInt("BestTime3", 4000);
    library.stageBest(level3, sampleReplay());
    {
        // The other writer holds the store until the end of this block; the flush further down
        // relies on it being gone by then.
        const store_testing::OtherWriter other(store().path());
        // The call reports false because the time did not reach the disk, yet the new value is
        // already what the store reads back. That is why loadBest picks the staged 3725 over the
        // 4000 still in the best's place.
        EXPECT_FALSE(store().setInt("BestTime3", 3725));
        ASSERT_EQ(store().unsavedCount(), 1u);
        const std::optional<Replay> ghost = library.loadBest(level3, store());
        ASSERT_TRUE(ghost);
        EXPECT_EQ(ghost->ridingHundredths, 3725);
        EXPECT_TRUE(std::filesystem::exists(library.stagedBest(level3)));
        EXPECT_EQ(Replay::load(library.best(level3)).ridingHundredths, 4000);
    }
    ASSERT_TRUE(store().flush(std::chrono::milliseconds(500)));
    // No call to settleBest is needed: with the time on disk, this load moves the staged run into
    // place by itself.
    ASSERT_TRUE(library.loadBest(level3, store()));
    EXPECT_FALSE(std::filesystem::exists(library.stagedBest(level3)));
    EXPECT_EQ(Replay::load(library.best(level3)).ridingHundredths, 3725);
}

// A run that cannot be written (a full disk; here a process whose files may not grow past a
// few bytes) is written before the older runs move down: none of them is lost to it.
TEST_F(ReplayFiles, ARunThatCannotBeWrittenCostsNoOlderRun) {
    const game::ReplayLibrary library = game::ReplayLibrary::beside(store());
    for (int run = 1; run <= game::ReplayLibrary::kKeptRuns; ++run) {
        Replay r = sampleReplay();
        r.vehicle = run;
        library.keepRun(r);
    }
    // The file size limit holds for a whole process and cannot be raised again by an ordinary one,
    // so it is set in a child and the test's own process keeps writing freely.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal kills a process that writes past its limit. Ignored, the write
        // fails with an error instead, which keepRun can turn into a ReplayError.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{64, 64};
        // The child leaves by _exit on these paths, which runs no destructors or exit handlers: it
        // must not tear down the fixture it shares with the parent or report test results of its
        // own.
        if (setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(10);
        try {
            library.keepRun(sampleReplay());
        } catch (const ReplayError& e) {
            _exit(std::string(e.reason) == "the disk is full" ? 0 : 2);
        }
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit code means something only if the child ended by itself rather than by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: written anyway, 2: another reason, 10: no limit";
    // Run 5 is still last-1 (6 - 1) and run 1 still last-5, so no file has moved down a place.
    for (int n = 1; n <= game::ReplayLibrary::kKeptRuns; ++n)
        EXPECT_EQ(Replay::load(library.lastRun(n)).vehicle, 6 - n) << "last-" << n;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(library.folder()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names.size(), 5u) << "nothing half-written is left beside them";
}

// The recorder notes a split at each checkpoint reached after the one the run started from.
// Both come from the store, where anything may stand: neither may count splits without bound.
TEST_F(ReplayFiles, AStoredCheckPointOfAnySizeNotesOnlyTheCheckpointsThereAre) {
    struct Case {
        int startedFrom, reached;
        std::size_t splits;
    };
    // A start below zero counts as zero, so -5000000 to 1 notes one split, not five million. With
    // the smallest int, a plain subtraction would overflow. A start beyond the checkpoint reached
    // notes none, and a huge one reached stops at kMaxCheckPoint.
    const Case cases[] = {
        {0, 1, 1},
        {0, 2, 2},
        {1, 2, 1},
        {-5'000'000, 1, 1},
        {std::numeric_limits<int>::min(), 2, 2},
        {99, 2, 0},
        {0, 5'000'000, static_cast<std::size_t>(game::keys::kMaxCheckPoint)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.startedFrom) + " to " + std::to_string(c.reached));
        // Must be stored before the scene opens, because the recorder takes the checkpoint the run
        // started from when it comes to life there. The second setInt then plays the part of
        // riding on.
        store().setInt("CheckPoint", c.startedFrom);
        game::ReplayRecorder* recorder = nullptr;
        openScene("Run" + std::to_string(c.startedFrom) + "-" + std::to_string(c.reached),
                  [&](platform::Scene& scene) {
                      recorder =
                          &scene.createObject("RunRecords").addComponent<game::ReplayRecorder>();
                  });
        ASSERT_TRUE(recorder && recorder->recording());
        store().setInt("CheckPoint", c.reached);
        game::StepRideInput input{};
        // One step is enough to note every checkpoint passed since the start: from 0 to 2 it adds
        // both splits at once.
        recorder->step(input);
        EXPECT_EQ(recorder->splits().size(), c.splits);
    }
}

TEST_F(ReplayFiles, LoadingNamesTheFileAndRefusesWhatIsNoFile) {
    EXPECT_THAT([&] { Replay::load(dir_.path() / "none.replay"); },
                testing::ThrowsMessage<ReplayError>(HasSubstr("none.replay")));
    // A folder does exist at its path, so checking for existence alone would not refuse it.
    EXPECT_THROW(Replay::load(dir_.path()), ReplayError) << "a folder";
    std::ofstream(dir_.path() / "bad.replay") << "not a replay at all";
    // The message joins the file's name to the reason decode gives, so the whole text is matched
    // across both.
    EXPECT_THAT([&] { Replay::load(dir_.path() / "bad.replay"); },
                testing::ThrowsMessage<ReplayError>(HasSubstr("bad.replay: this is not a replay")));
}

}  // namespace
