// The store commands: a set that could not be saved is a failure, and a dump only looks (it
// creates, changes and moves nothing, whatever the file is).

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/game_app.hpp"
#include "platform/store/store_fixture.hpp"
#include "support/fault_vfs.hpp"

namespace {

using namespace store_testing;
using testing_support::FaultVfs;

// Runs the real command line inside the test process, against a store in the fixture's folder.
class StoreCommands : public ProgressStoreTest {
  protected:
    /// Runs `stunt-trials store ARGS... --store <path_>`; returns the exit status, keeps stdout.
    int run(std::vector<std::string> args) {
        args.insert(args.begin(), {"stunt-trials", "store"});
        args.insert(args.end(), {"--store", path_.string()});
        std::vector<const char*> argv;
        // These pointers lead into the strings of args, which must not change from here until
        // runGame() returns.
        for (const std::string& a : args) argv.push_back(a.c_str());
        testing::internal::CaptureStdout();
        const int status = game::runGame(static_cast<int>(argv.size()), argv.data());
        out = testing::internal::GetCapturedStdout();
        return status;
    }
    std::string out;
    FaultVfs vfs;
};

// Each case tries to raise Level from 3 to 4 under one fault. The exit status and the value read
// back have to agree: 0 with 4, or 1 with 3.
TEST_F(StoreCommands, ASetSucceedsOnlyWhenTheValueIsOnDisk) {
    struct Case {
        const char* what;
        std::function<void(FaultVfs&)> fault;
        int status;
        int levelAfter;
    };
    const Case cases[] = {
        {"saved", [](FaultVfs&) {}, 0, 4},
        {"the disk is full", [](FaultVfs& v) { v.setFreeBytes(0); }, 1, 3},
        {"the file refuses the save",
         [this](FaultVfs&) {
             // This fault lives in the store itself: the trigger aborts each update of the table,
             // while the disk and folder work normally.
             rawExec(path_,
                     "CREATE TRIGGER refuse BEFORE UPDATE ON progress "
                     "BEGIN SELECT RAISE(ABORT, 'saves refused'); END;");
         },
         1, 3},
        {"the folder is read-only", [](FaultVfs& v) { v.setReadOnlyFolder(true); }, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case's fault has to be lifted first, or the fresh store could not be
        // written.
        vfs.setFreeBytes(std::nullopt);
        vfs.setReadOnlyFolder(false);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        makePlayedStore(path_);
        c.fault(vfs);
        EXPECT_EQ(run({"set-int", "Level", "4"}), c.status);
        // Lifted again so that the read below shows what is on disk and not the effect of the
        // fault.
        vfs.setFreeBytes(std::nullopt);
        vfs.setReadOnlyFolder(false);
        EXPECT_EQ(ProgressStore(path_).getInt("Level"), c.levelAfter);
    }
}

TEST_F(StoreCommands, ASetAgainstAStoreAnotherProgramKeepsLockedFails) {
    makePlayedStore(path_);
    {
        // The other writer lives only for this block, so the read that follows meets no lock.
        OtherWriter other(path_);
        EXPECT_EQ(run({"set-text", "GameOver", "Crash"}), 1);
    }
    EXPECT_EQ(ProgressStore(path_).getString("GameOver"), "LevelComplete");
}

TEST_F(StoreCommands, ADumpOnlyLooks) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        int status;
        const char* firstLine;  // of the dump; nullptr: nothing printed
    };
    const Case cases[] = {
        {"a played store", [](const fs::path& p) { makePlayedStore(p); }, 0, "AlreadyRated=0"},
        {"no store yet", [](const fs::path&) {}, 0, nullptr},
        {"a file that is not a store",
         [](const fs::path& p) { writeBytes(p, randomBytes(8192, 4)); }, 1, nullptr},
        {"a store that reads but is damaged",
         [](const fs::path& p) {
             makePlayedStore(p);
             flipBit(p, 4097, 4);
         },
         1, "AlreadyRated=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make(path_);
        // Taken after the store is made and compared after the dump, so even a new empty file in
        // the "no store yet" case would fail.
        const auto before = folder();
        EXPECT_EQ(run({"dump"}), c.status);
        // Without a newline find() returns npos and the whole output is compared, so a case with
        // nullptr fails if any text is printed. The damaged store still prints its values but
        // exits with 1.
        EXPECT_EQ(out.substr(0, out.find('\n')), c.firstLine ? c.firstLine : "");
        EXPECT_TRUE(folder() == before) << "the folder changed";
    }
}

// A dump is one KEY=VALUE line a key, whatever the values hold, and reads back exactly: a
// newline in a text cannot forge a second key, a terminal escape shows as text, and the escape's
// own backslash (and "=" in a key) is escaped too.
TEST_F(StoreCommands, ADumpIsOneLineAKeyAndReadsBackExactly) {
    struct Case {
        const char* what;
        std::string key, value, line;
    };
    const Case cases[] = {
        {"a forged line", "GameOver", "Crash\nTotalEarning=99999999",
         "GameOver=Crash\\nTotalEarning=99999999"},
        {"a terminal escape", "Name", "\x1b]0;owned\x07", "Name=\\x1b]0;owned\\x07"},
        {"a backslash that looks like an escape", "Path", "C:\\n", "Path=C:\\x5cn"},
        {"an equals sign in a key", "A=B", "C", "A\\x3dB=C"},
        {"plain text and UTF-8", "Title", "Caf\xc3\xa9 = 1", "Title=Caf\xc3\xa9 = 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ProgressStore(path_).setString(c.key, c.value);
        EXPECT_EQ(run({"dump"}), 0);
        EXPECT_EQ(out, c.line + "\n");
    }
}

}  // namespace
