// The progress store when the disk, the folder or another program lets it down: every save that
// returns is synced, a full disk or a read-only folder costs saving but never the game, another
// program's lock costs the frame nothing and loses no save, and a save that finds the file
// damaged puts everything the game holds into a new one.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "platform/base/log.hpp"
#include "platform/store/store_fixture.hpp"
#include "support/fault_vfs.hpp"
#include "support/test_engine.hpp"

namespace {

using namespace store_testing;
using platform::log::LogCapture;
using testing_support::FaultVfs;

/// Overwrites `bytes` of the file at `offset`, in place, as a failing disk would.
void overwrite(const fs::path& p, std::size_t offset, const std::string& bytes) {
    // Opening for both reading and writing keeps the existing contents; with out alone the file
    // would be truncated, and the bytes around the damage would be lost.
    std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(offset));
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class StoreFaultTest : public ProgressStoreTest {
  protected:
    FaultVfs vfs;  // before any store: every connection of the test goes through it
};

// --- every save is on disk when it returns ---------------------------------------------------

TEST_F(StoreFaultTest, EverySaveSyncsTheWalBeforeItReturns) {
    // The cases differ in what the store finds at opening: no file, a played store or a damaged
    // one. The sync must happen whichever way the store came to be.
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> before;  // what the file is like at opening
        std::function<bool(ProgressStore&)> save;
    };
    const auto nothing = [](const fs::path&) {};
    const Case cases[] = {
        {"an int", nothing, [](ProgressStore& s) { return s.setInt("Coins", 5); }},
        {"a text", nothing, [](ProgressStore& s) { return s.setString("GameOver", "Crash"); }},
        {"a batch", [](const fs::path& p) { makePlayedStore(p); },
         [](ProgressStore& s) {
             return s.transaction([](ProgressStore::Batch& b) {
                 // Not what the played store holds already: a save that changes nothing
                 // writes nothing.
                 b.setInt("Earning", 0);
                 b.setInt("Time", 0);
                 b.setString("GameOver", "Crash");
             });
         }},
        {"into a store rebuilt from a damaged one",
         [](const fs::path& p) {
             makePlayedStore(p);
             // One flipped bit in byte 18, within SQLite's 100-byte file header, is enough for the
             // store to be rebuilt at opening.
             flipBit(p, 18, 0);
         },
         [](ProgressStore& s) { return s.setInt("TotalEarning", 600); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once per test, not once per case, so each case clears the folder itself. The
        // store of the case before has already closed at the end of its iteration.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.before(path_);
        ProgressStore store(path_);
        // Opening may sync on its own account. Clearing the count here leaves the syncs of the
        // save alone to be measured.
        vfs.resetSyncs();
        EXPECT_TRUE(c.save(store));
        EXPECT_GE(vfs.syncs("progress.db-wal"), 1) << "the save sat in the cache, not on disk";
        // WAL mode is recorded in the file, so a separate connection sees it. This matters most
        // for the rebuilt store, whose new file has to be put into that mode again.
        EXPECT_EQ(rawText(path_, "PRAGMA journal_mode"), "wal");
    }
}

// --- a disk or folder that takes no saves at launch -------------------------------------------

TEST_F(StoreFaultTest, ALaunchThatCannotSaveStartsWithWhatCanBeRead) {
    struct Case {
        const char* what;
        bool played;  // a store from earlier launches is there
        std::function<void(FaultVfs&)> fault;
        const char* reason;  // what the player is told
    };
    const Case cases[] = {
        {"a disk with 16 KiB free", true, [](FaultVfs& v) { v.setFreeBytes(16 * 1024); },
         "the disk is full"},
        {"a read-only folder", true, [](FaultVfs& v) { v.setReadOnlyFolder(true); },
         "cannot be written"},
        {"a read-only folder on the first launch", false,
         [](FaultVfs& v) { v.setReadOnlyFolder(true); }, "cannot be written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The faults of the previous case must be lifted first, because makePlayedStore needs a
        // disk that takes writes.
        vfs.setFreeBytes(std::nullopt);
        vfs.setReadOnlyFolder(false);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        if (c.played) makePlayedStore(path_);
        // A missing file reads as an empty string, so the comparison at the end of the case also
        // works for the first launch.
        const std::string before = readBytes(path_);
        c.fault(vfs);
        {
            LogCapture cap;
            // The optional lets the constructor run inside the no-throw check, and lets reset()
            // close the store while the log is still being captured.
            std::optional<ProgressStore> store;
            ASSERT_NO_THROW(store.emplace(path_));
            EXPECT_EQ(store->all(), c.played ? playedValues() : Values{});
            EXPECT_FALSE(store->canSave());
            const auto notice = store->takeNotice();
            ASSERT_TRUE(notice);
            EXPECT_NE(notice->find("Progress cannot be saved"), std::string::npos) << *notice;
            EXPECT_NE(notice->find(c.reason), std::string::npos) << *notice;
            EXPECT_FALSE(store->takeNotice()) << "told once";
            EXPECT_EQ(cap.errors(), 1);

            // False means that the value is not on disk. The value in memory changes all the same,
            // as the next line shows.
            EXPECT_FALSE(store->setInt("TotalEarning", 999));
            EXPECT_EQ(store->getInt("TotalEarning"), 999) << "the game goes on with it";
            // Closing is the last chance to save, and it is here that values which never reached
            // the disk are named in the log.
            store.reset();
            EXPECT_TRUE(cap.contains("not saved: TotalEarning=999"));
        }
        EXPECT_EQ(readBytes(path_), before);
        EXPECT_EQ(fs::exists(path_), c.played);
    }
}

// The same for real: a folder its user may not write to. Tests run as root here, for whom no
// folder is read-only, so a child process takes an ordinary user's id first.
TEST_F(ProgressStoreTest, AReadOnlyFolderForAnOrdinaryUserStillStartsTheGame) {
    // The ordinary user must reach the folder whatever umask made the test's own folder: a
    // umask of 077 leaves it to its owner alone.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    const fs::path folder = dir_ / "read-only";
    fs::create_directories(folder);
    const fs::path p = folder / "progress.db";
    makePlayedStore(p);
    const std::string before = readBytes(p);
    fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (getuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(10);
        try {
            ProgressStore store(p);
            if (store.all() != playedValues()) _exit(1);
            if (store.canSave() || !store.takeNotice()) _exit(2);
            if (store.setInt("TotalEarning", 999)) _exit(3);
        } catch (...) {
            _exit(4);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 10) GTEST_SKIP() << "no ordinary user to become";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: values, 2: told it can save, 3: saved, 4: threw";
    EXPECT_EQ(readBytes(p), before);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
}

// --- the disk fills during play ----------------------------------------------------------------

TEST_F(StoreFaultTest, ADiskThatFillsDuringPlayKeepsTheChangesUntilItHasRoomAgain) {
    makePlayedStore(path_);
    ProgressStore store(path_);
    // The store opened while there was room, so the fault first shows at a save, not at launch.
    vfs.setFreeBytes(0);
    const auto buy = [](ProgressStore::Batch& b) {
        b.setInt("TotalEarning", 50);
        b.setInt("Vehicle6", 1);
    };
    {
        LogCapture cap;
        // Both changes of the batch are held in memory and neither reaches the file: the game
        // reads 50 and 1, while the raw queries below still find 450 and no Vehicle6 row.
        EXPECT_FALSE(store.transaction(buy));
        EXPECT_EQ(cap.errors(), 1);
        EXPECT_TRUE(cap.contains("'TotalEarning', 'Vehicle6'"));
    }
    EXPECT_EQ(store.getInt("TotalEarning"), 50);
    EXPECT_EQ(store.getInt("Vehicle6"), 1);
    EXPECT_EQ(rawText(path_, "SELECT int_value FROM progress WHERE key = 'TotalEarning'"), "450");
    EXPECT_EQ(rawCount(path_, "SELECT count(*) FROM progress WHERE key = 'Vehicle6'"), 0);
    const auto notice = store.takeNotice();
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->find("the disk is full"), std::string::npos) << *notice;
    // This change joins the two already waiting, and the player is not told again.
    EXPECT_FALSE(store.setInt("CheckPoint", 1));
    EXPECT_FALSE(store.takeNotice()) << "told once";

    vfs.setFreeBytes(std::nullopt);
    // One save that succeeds takes everything waiting with it: TotalEarning, Vehicle6 and
    // CheckPoint land together with Level, which leaves nothing unsaved.
    EXPECT_TRUE(store.setInt("Level", 4));
    EXPECT_EQ(store.unsavedCount(), 0u);
    Values expected = playedValues();
    expected["TotalEarning"] = 50;
    expected["Vehicle6"] = 1;
    expected["CheckPoint"] = 1;
    expected["Level"] = 4;
    // A second store on the same path reads what is on disk, so the check does not rest on the
    // first store's memory.
    EXPECT_EQ(ProgressStore(path_).all(), expected);
}

// --- another program holds the file locked -----------------------------------------------------

TEST_F(ProgressStoreTest, SavesAgainstALockedFileWaitInMemoryAndLandWhenTheLockGoes) {
    ProgressStore store(path_);
    // This save goes through before the lock is taken, so the file exists with an older value that
    // the waiting one must replace.
    store.setInt("Coins", 1);
    OtherWriter other(path_);
    {
        LogCapture cap;
        EXPECT_FALSE(store.setInt("Coins", 5));
        EXPECT_FALSE(store.transaction([](ProgressStore::Batch& b) {
            b.setInt("Level", 2);
            b.setInt("CheckPoint", 0);
        }));
        EXPECT_EQ(store.getInt("Coins"), 5) << "readers see a change at once";
        // Keys are counted, not calls: Coins from the first save, and Level and CheckPoint from
        // the batch.
        EXPECT_EQ(store.unsavedCount(), 3u);
        for (int frame = 0; frame < 5; ++frame) store.retryPending();
        EXPECT_EQ(store.unsavedCount(), 3u);
        // A lock is expected to pass, so it is not logged as an error. Two refused saves and five
        // retries together give a single line.
        EXPECT_EQ(cap.errors(), 0);
        EXPECT_EQ(cap.count("locked by another program"), 1) << "said once, not every frame";
    }
    other.release();
    // With the lock gone, one retry writes all three changes, and Coins ends at 5, not the 1 saved
    // before the lock.
    store.retryPending();
    EXPECT_EQ(store.unsavedCount(), 0u);
    EXPECT_EQ(ProgressStore(path_).all(), (Values{{"CheckPoint", 0}, {"Coins", 5}, {"Level", 2}}));
}

TEST_F(ProgressStoreTest, ClosingWaitsABoundedTimeForALockAndNamesWhatItCouldNotSave) {
    struct Case {
        const char* what;
        bool releasedDuringTheWait;
    };
    for (const Case c : {Case{"released during the wait", true}, Case{"held throughout", false}}) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        { ProgressStore(path_).setInt("Coins", 1); }
        LogCapture cap;
        {
            OtherWriter other(path_);
            // The thread is declared outside the store's scope so that it can run while the store
            // is closing. Joining it inside would free the lock before the store had anything to
            // wait for.
            std::thread releaser;
            {
                ProgressStore store(path_);
                EXPECT_FALSE(store.setInt("Coins", 5));
                if (c.releasedDuringTheWait) {
                    releaser = std::thread([&] {
                        // The store begins to close soon after the thread starts, so its wait has
                        // to outlast these 300 ms for the 5 to be saved.
                        std::this_thread::sleep_for(std::chrono::milliseconds(300));
                        other.release();
                    });
                }
            }
            if (releaser.joinable()) releaser.join();
        }
        // By now the other connection has ended in both cases. In the second, that came after the
        // store gave up, so the file still holds 1.
        EXPECT_EQ(ProgressStore(path_).getInt("Coins"), c.releasedDuringTheWait ? 5 : 1);
        EXPECT_EQ(cap.contains("not saved: Coins=5"), !c.releasedDuringTheWait);
    }
}

class EngineStoreTest : public testing_support::EngineTest {};

TEST_F(EngineStoreTest, EachFrameRetriesTheChangesThatWaitForALock) {
    const fs::path p = store().path();
    OtherWriter other(p);
    EXPECT_FALSE(store().setInt("UnlockedLevel", 15));
    // The frames do the retrying here; the test never calls retryPending itself. The count stays
    // at one key for as long as the lock is held.
    frames(3);
    EXPECT_EQ(store().unsavedCount(), 1u);
    other.release();
    frames(1);
    EXPECT_EQ(store().unsavedCount(), 0u);
    EXPECT_EQ(ProgressStore(p).getInt("UnlockedLevel"), 15);
}

// --- damage found by a save ----------------------------------------------------------------------

TEST_F(ProgressStoreTest, ASaveThatFindsTheFileDamagedPutsEverythingTheGameHoldsInANewOne) {
    ProgressStore store(path_);
    store.transaction([](ProgressStore::Batch& b) {
        for (const auto& [key, value] : playedValues()) {
            // A value is either a 32-bit integer or a string, so whatever is not the first must be
            // the second, and std::get cannot throw here.
            if (const auto* i = std::get_if<std::int32_t>(&value))
                b.setInt(key, *i);
            else
                b.setString(key, std::get<std::string>(value));
        }
    });
    // The table's page goes bad on the disk while the game runs. Another program's change
    // makes the game's connection read the page again on its next save.
    rawExec(path_, "PRAGMA wal_checkpoint(TRUNCATE)");
    // The checkpoint has to come first: it moves the pages from the WAL into the main file, where
    // the damage is written. Otherwise a good copy in the WAL could hide it. The fixed seed gives
    // the same damage on every run.
    overwrite(path_, 4096, randomBytes(4096, 9));
    rawExec(path_, "CREATE TABLE notes (text TEXT)");
    {
        LogCapture cap;
        // This save meets the damage, yet returns true: the file is moved aside and a new one is
        // filled from memory, with the new value included.
        EXPECT_TRUE(store.setInt("TotalEarning", 600));
        EXPECT_TRUE(store.setInt("Level", 4));
        EXPECT_EQ(cap.errors(), 1) << "said once";
        // The second save went into the new file as usual, so one damaged file was set aside, not
        // two.
        EXPECT_EQ(corruptFiles().size(), 1u);
    }
    Values expected = playedValues();
    expected["TotalEarning"] = 600;
    expected["Level"] = 4;
    EXPECT_EQ(store.all(), expected);
    // The store in memory and a fresh reading of the file must agree, which shows that the
    // untouched keys were written out too, not just the two that changed.
    EXPECT_EQ(ProgressStore(path_).all(), expected);
}

// --- a notice the player sees ------------------------------------------------------------------

class NoticeTest : public testing_support::EngineTest {
  protected:
    // Built before the first fixture of the suite, so it is in place before an engine opens its
    // store. An ordinary member would be constructed after the base class, which may be too late.
    static void SetUpTestSuite() { vfs = new FaultVfs; }
    static void TearDownTestSuite() {
        delete vfs;
        vfs = nullptr;
    }
    static FaultVfs* vfs;
};
FaultVfs* NoticeTest::vfs = nullptr;

TEST_F(NoticeTest, AStoreThatCannotSaveIsShownOnceOnScreenForItsTime) {
    // Saved while the disk still takes writes, so the relaunch has a value to read back.
    store().setInt("TotalEarning", 450);
    vfs->setReadOnlyFolder(true);
    relaunch();
    // The fault is needed just for the launch. Lifting it at once shows that the notice, raised at
    // opening, still reaches the screen.
    vfs->setReadOnlyFolder(false);
    EXPECT_EQ(store().getInt("TotalEarning"), 450);
    frames(1);
    ASSERT_EQ(engine().app().notices().size(), 1u);
    // The notice goes on with the reason, so its beginning alone is compared.
    EXPECT_EQ(engine().app().notices()[0].text.rfind("Progress cannot be saved", 0), 0u);
    // Real time, not game time: a paused game does not keep the notice up for ever.
    engine().time().setTimeScale(0.0f);
    // The two waits straddle the limit: half a second before it the notice still stands, and after
    // one more second, half a second past it, the notice is gone.
    seconds(platform::Engine::kStoreNoticeSeconds - 0.5);
    EXPECT_EQ(engine().app().notices().size(), 1u);
    seconds(1.0);
    EXPECT_TRUE(engine().app().notices().empty());
    store().setInt("TotalEarning", 600);
    frames(2);
    EXPECT_TRUE(engine().app().notices().empty()) << "once a session";
}

}  // namespace
