// The progress store: what the game remembers must come back exactly, survive a killed process,
// and a damaged file must cost the player as little as it can, never a crash or a silent loss.

#include "platform/store/progress_store.hpp"

#include <gmock/gmock.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/log.hpp"
#include "platform/store/store_fixture.hpp"

namespace {

using namespace store_testing;
using platform::log::LogCapture;

TEST_F(ProgressStoreTest, FreshStoreGivesFallbacksAndCreatesItsFolders) {
    const fs::path nested = dir_ / "data" / "stunt-trials" / "progress.db";
    LogCapture cap;
    ProgressStore store(nested);

    EXPECT_EQ(store.getInt("ShowRateDialog", 1), 1);
    EXPECT_EQ(store.getInt("Coins"), 0);
    EXPECT_EQ(store.getString("PlayerName"), "");
    EXPECT_EQ(store.getString("PlayerName", "Rider"), "Rider");
    EXPECT_FALSE(store.hasKey("Coins"));
    EXPECT_TRUE(store.all().empty());
    EXPECT_TRUE(fs::exists(nested));
    EXPECT_EQ(cap.errors(), 0);
}

TEST_F(ProgressStoreTest, ValuesComeBackExactlyAfterReopen) {
    const Values expected = {
        {"Coins", 1234},
        {"Zero", 0},
        {"MinusOne", -1},
        {"IntMin", std::numeric_limits<std::int32_t>::min()},
        {"IntMax", std::numeric_limits<std::int32_t>::max()},
        {"PlayerName", std::string("Rider")},
        {"EmptyText", std::string()},
        {"EmbeddedNul", std::string("before\0after", 12)},
        {"Unicode", std::string("Ünïcødé ✓ 🏍")},
        {"Long", std::string(100000, 'x')},
        {"", 5},
        {"key with spaces and 'quotes'", std::string("\"; DROP TABLE progress; --")},
    };
    {
        ProgressStore store(path_);
        for (const auto& [key, value] : expected) {
            if (const auto* i = std::get_if<std::int32_t>(&value)) {
                store.setInt(key, *i);
            } else {
                store.setString(key, std::get<std::string>(value));
            }
        }
        EXPECT_EQ(store.all(), expected);
    }
    LogCapture cap;
    ProgressStore reopened(path_);
    EXPECT_EQ(reopened.all(), expected);
    EXPECT_EQ(reopened.getInt("IntMin", 7), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(reopened.getString("EmbeddedNul").size(), 12u);
    EXPECT_EQ(cap.errors(), 0);
}

TEST_F(ProgressStoreTest, AKeyHoldsOneKindAndTheOtherKindReadsAsFallback) {
    {
        ProgressStore store(path_);
        store.setString("Bike", "Chopper");
        store.setInt("Score", 3);
        EXPECT_EQ(store.getInt("Bike", 7), 7);
        EXPECT_EQ(store.getString("Score", "none"), "none");
        EXPECT_TRUE(store.hasKey("Bike"));
        EXPECT_TRUE(store.hasKey("Score"));

        // Setting the other kind replaces the value, it does not sit beside it.
        store.setInt("Bike", 2);
        store.setString("Score", "high");
    }
    ProgressStore reopened(path_);
    EXPECT_EQ(reopened.getInt("Bike", -1), 2);
    EXPECT_EQ(reopened.getString("Bike", "gone"), "gone");
    EXPECT_EQ(reopened.getString("Score"), "high");
    EXPECT_EQ(reopened.getInt("Score", -5), -5);
}

TEST_F(ProgressStoreTest, KeysAreCaseSensitive) {
    {
        ProgressStore store(path_);
        store.setInt("coins", 1);
        store.setInt("Coins", 2);
        store.setInt("COINS", 3);
    }
    ProgressStore reopened(path_);
    EXPECT_EQ(reopened.all(), (Values{{"COINS", 3}, {"Coins", 2}, {"coins", 1}}));
    EXPECT_FALSE(reopened.hasKey("cOINS"));
}

// Every way a file can fail to be our store without its rows being readable. Each must be moved
// aside byte for byte together with its -wal and -shm (the bad file's latest saves may be in its
// -wal; a stale -wal must never reach the new store), logged, and replaced by an empty store that
// then works normally.
struct BadFileCase {
    const char* name;
    std::function<void(const fs::path&)> make;
};

class BadStoreFileTest : public ProgressStoreTest,
                         public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadStoreFileTest, IsMovedAsideWithItsJournalsAndTheStoreStartsEmpty) {
    GetParam().make(path_);
    const auto before = folder();
    {
        LogCapture cap;
        ProgressStore store(path_);
        EXPECT_TRUE(store.all().empty());

        const auto moved = corruptFiles();
        ASSERT_EQ(moved.size(), 1u);
        for (const auto& [name, bytes] : before) {
            SCOPED_TRACE(name);
            const std::string suffix = name.substr(path_.filename().string().size());
            const fs::path aside = moved[0].string() + suffix;
            // The -shm is an index SQLite rebuilds from the -wal as it reads; it only has to go
            // along. The file and its -wal must be as they were found.
            if (suffix == "-shm")
                EXPECT_TRUE(fs::exists(aside));
            else
                EXPECT_TRUE(readBytes(aside) == bytes) << "not as it was found";
        }
        EXPECT_EQ(cap.errors(), 1);
        EXPECT_TRUE(cap.contains(path_.string()));
        EXPECT_TRUE(cap.contains(moved[0].string()));

        EXPECT_TRUE(store.setInt("Coins", 50));
        EXPECT_TRUE(store.setString("PlayerName", "Rider"));
        EXPECT_EQ(cap.count("could not save"), 0);
    }
    LogCapture cap;
    ProgressStore reopened(path_);
    EXPECT_EQ(reopened.all(), (Values{{"Coins", 50}, {"PlayerName", std::string("Rider")}}));
    EXPECT_EQ(cap.errors(), 0);
    EXPECT_EQ(corruptFiles().size(), 1u);
}

// A -wal (and its -shm) of another store, holding a save of "Stale" that the main file of that
// store does not have yet.
void staleJournalsNextTo(const fs::path& p) {
    const fs::path other = p.parent_path() / "other.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL;"
                           "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, kind INTEGER "
                           "NOT NULL, int_value INTEGER, text_value TEXT) WITHOUT ROWID;"
                           "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA wal_autocheckpoint=0;"
                           "INSERT INTO progress VALUES ('Stale', 0, 1, NULL);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    for (const char* companion : {"-wal", "-shm"})
        fs::copy_file(other.string() + companion, p.string() + companion);
    sqlite3_close(db);
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(other.string() + suffix);
    ASSERT_GT(fs::file_size(p.string() + "-wal"), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    ProgressStore, BadStoreFileTest,
    ::testing::Values(
        BadFileCase{"RandomBytes", [](const fs::path& p) { writeBytes(p, randomBytes(8192, 1)); }},
        BadFileCase{"RandomBytesWithAnotherStoresJournals",
                    [](const fs::path& p) {
                        writeBytes(p, randomBytes(8192, 3));
                        staleJournalsNextTo(p);
                    }},
        BadFileCase{"ShortTextFile",
                    [](const fs::path& p) { writeBytes(p, "coins=12\nname=rider\n"); }},
        BadFileCase{"TableWithOtherColumns",
                    [](const fs::path& p) {
                        rawExec(p,
                                "CREATE TABLE progress (name TEXT, score INTEGER);"
                                "INSERT INTO progress VALUES ('Coins', 9);");
                    }},
        BadFileCase{"ProgressIsAView",
                    [](const fs::path& p) {
                        rawExec(p,
                                "CREATE TABLE t (key TEXT, kind INTEGER, int_value INTEGER, "
                                "text_value TEXT);"
                                "CREATE VIEW progress AS SELECT * FROM t;");
                    }},
        BadFileCase{"DamagedTablePages",
                    [](const fs::path& p) {
                        {
                            ProgressStore store(p);
                            for (int i = 0; i < 600; ++i) store.setInt("k" + std::to_string(i), i);
                        }
                        // Keep the header page readable, ruin every page after it.
                        std::string bytes = readBytes(p);
                        ASSERT_GT(bytes.size(), 8192u);
                        const std::string junk = randomBytes(bytes.size() - 4096, 2);
                        bytes.replace(4096, junk.size(), junk);
                        writeBytes(p, bytes);
                    }},
        // A schema format this library does not know: "unsupported file format".
        BadFileCase{"UnknownSchemaFormat",
                    [](const fs::path& p) {
                        makePlayedStore(p);
                        flipBit(p, 47, 0);
                    }},
        // Cut one byte into the table's page: what rows the page held are gone.
        BadFileCase{"TruncatedInsideTheTablePage",
                    [](const fs::path& p) {
                        makePlayedStore(p);
                        fs::resize_file(p, 4097);
                    }}),
    [](const auto& test) { return std::string(test.param.name); });

// Files whose rows all read but that are not sound: a save into them would fail or be lost. The
// values are kept, the file is moved aside byte for byte, and a new store holds the values.
struct UnsoundFileCase {
    const char* name;
    std::function<void(const fs::path&)> damage;
};

class UnsoundStoreFileTest : public ProgressStoreTest,
                             public ::testing::WithParamInterface<UnsoundFileCase> {};

TEST_P(UnsoundStoreFileTest, IsMovedAsideAndItsValuesKept) {
    makePlayedStore(path_);
    GetParam().damage(path_);
    const std::string damaged = readBytes(path_);
    {
        LogCapture cap;
        ProgressStore store(path_);
        EXPECT_EQ(store.all(), playedValues());
        EXPECT_TRUE(store.canSave());
        const auto moved = corruptFiles();
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(readBytes(moved[0]), damaged);
        EXPECT_EQ(cap.errors(), 1) << "said once";
        EXPECT_TRUE(cap.contains(moved[0].string()));
        EXPECT_TRUE(store.setInt("TotalEarning", 600));
    }
    LogCapture cap;
    ProgressStore reopened(path_);
    Values expected = playedValues();
    expected["TotalEarning"] = 600;
    EXPECT_EQ(reopened.all(), expected);
    EXPECT_EQ(cap.errors(), 0);
    EXPECT_EQ(corruptFiles().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    ProgressStore, UnsoundStoreFileTest,
    ::testing::Values(
        // The header's write version says a newer library wrote it: every save is refused.
        UnsoundFileCase{"HeaderAllowsReadingOnly", [](const fs::path& p) { flipBit(p, 18, 0); }},
        // The table page's first free block points into its cells: a save corrupts them.
        UnsoundFileCase{"BrokenFreeSpaceOnTheTablePage",
                        [](const fs::path& p) { flipBit(p, 4097, 4); }},
        // The schema row names the table "Progress" while its SQL says "progress".
        UnsoundFileCase{"SchemaRowNamesTheTableOtherwise",
                        [](const fs::path& p) {
                            const std::string bytes = readBytes(p);
                            const std::size_t at = bytes.find("tableprogressprogress");
                            ASSERT_NE(at, std::string::npos);
                            flipBit(p, at + 5, 5);
                        }}),
    [](const auto& test) { return std::string(test.param.name); });

// Whatever single bit of a played store's header, table page header or schema row goes bad, the
// game starts, keeps every value it can read (or sets the file aside), and its saves stick.
TEST_F(ProgressStoreTest, ABadBitInTheHeaderOrTheSchemaNeverCostsAStartOrASave) {
    // A thousand opens and saves that each wait for the disk: in memory where the system has a
    // memory file system, so that the suite's other tests do not wait behind them.
    if (fs::is_directory("/dev/shm")) {
        fs::remove_all(dir_);
        dir_ = fs::path("/dev/shm") / dir_.filename();
        fs::create_directories(dir_);
        path_ = dir_ / "progress.db";
    }
    const fs::path played = dir_ / "played.db";
    makePlayedStore(played);
    const std::string sound = readBytes(played);
    const std::size_t schemaRow = sound.find("tableprogressprogress");
    ASSERT_NE(schemaRow, std::string::npos);
    std::vector<std::size_t> bytes;
    for (std::size_t b = 0; b < 100; ++b) bytes.push_back(b);           // the file header
    for (std::size_t b = 4096; b < 4096 + 12; ++b) bytes.push_back(b);  // the table page header
    for (std::size_t b = schemaRow; b < schemaRow + 21; ++b) bytes.push_back(b);

    platform::log::setConsoleLevel(spdlog::level::off);
    for (const std::size_t byte : bytes) {
        for (int bit = 0; bit < 8; ++bit) {
            SCOPED_TRACE("byte " + std::to_string(byte) + " bit " + std::to_string(bit));
            for (const auto& entry : fs::directory_iterator(dir_))
                if (entry.path() != played) fs::remove(entry.path());
            writeBytes(path_, sound);
            flipBit(path_, byte, bit);
            try {
                ProgressStore store(path_);
                if (store.all() != playedValues()) {
                    EXPECT_EQ(corruptFiles().size(), 1u);
                }
                EXPECT_TRUE(store.setInt("Probe", 7));
            } catch (const std::exception& e) {
                ADD_FAILURE() << "the store did not open: " << e.what();
                continue;
            }
            EXPECT_EQ(ProgressStore(path_).getInt("Probe"), 7);
        }
    }
    platform::log::setConsoleLevel(spdlog::level::info);
}

TEST_F(ProgressStoreTest, TwoBadFilesInOneSecondAreBothKept) {
    const std::string first = randomBytes(4096, 5);
    const std::string second = randomBytes(4096, 6);
    writeBytes(path_, first);
    { ProgressStore store(path_); }
    writeBytes(path_, second);
    { ProgressStore store(path_); }

    const auto moved = corruptFiles();
    ASSERT_EQ(moved.size(), 2u);
    std::vector<std::string> contents = {readBytes(moved[0]), readBytes(moved[1])};
    std::sort(contents.begin(), contents.end());
    std::vector<std::string> expected = {first, second};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(contents, expected);
}

TEST_F(ProgressStoreTest, ADatabaseWithoutOurTableIsKeptAndGainsIt) {
    rawExec(path_, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('keep me');");
    {
        LogCapture cap;
        ProgressStore store(path_);
        store.setInt("Coins", 8);
        EXPECT_EQ(cap.errors(), 0);
    }
    EXPECT_TRUE(corruptFiles().empty());
    EXPECT_EQ(ProgressStore(path_).getInt("Coins"), 8);
    EXPECT_EQ(rawCount(path_, "SELECT count(*) FROM notes WHERE text = 'keep me'"), 1);
}

// Rows another tool could have written but the game never would. They are skipped with a
// warning naming the key; the rest of the store loads and the file stays where it is.
struct StrangeRowCase {
    const char* name;
    const char* values;  // kind, int_value, text_value
};

class StrangeRowTest : public ProgressStoreTest,
                       public ::testing::WithParamInterface<StrangeRowCase> {};

TEST_P(StrangeRowTest, IsSkippedWithAWarning) {
    { ProgressStore(path_).setInt("Good", 1); }
    rawExec(path_, std::string("INSERT INTO progress VALUES ('Odd', ") + GetParam().values + ");");

    LogCapture cap;
    ProgressStore store(path_);
    EXPECT_FALSE(store.hasKey("Odd"));
    EXPECT_EQ(store.getInt("Good"), 1);
    EXPECT_TRUE(cap.contains("'Odd'"));
    EXPECT_EQ(cap.errors(), 0);
    EXPECT_TRUE(corruptFiles().empty());

    store.setInt("Odd", 4);
    EXPECT_EQ(ProgressStore(path_).getInt("Odd"), 4);
}

INSTANTIATE_TEST_SUITE_P(
    ProgressStore, StrangeRowTest,
    ::testing::Values(StrangeRowCase{"UnknownKind", "7, 1, NULL"},
                      StrangeRowCase{"IntBeyond32Bits", "0, 1099511627776, NULL"},
                      StrangeRowCase{"IntKindWithoutInt", "0, NULL, 'x'"},
                      StrangeRowCase{"IntKindHoldingText", "0, 'twelve', NULL"},
                      StrangeRowCase{"TextKindWithoutText", "1, 5, NULL"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ProgressStoreTest, ARefusedWriteIsLoggedAndTheGameKeepsTheValue) {
    ProgressStore store(path_);
    store.setInt("Coins", 10);
    // A trigger makes the database refuse every save, like a disk that has turned on us.
    rawExec(path_,
            "CREATE TRIGGER refuse_insert BEFORE INSERT ON progress "
            "BEGIN SELECT RAISE(ABORT, 'saves refused'); END;"
            "CREATE TRIGGER refuse_update BEFORE UPDATE ON progress "
            "BEGIN SELECT RAISE(ABORT, 'saves refused'); END;");
    {
        LogCapture cap;
        EXPECT_NO_THROW(store.setInt("Coins", 20));
        EXPECT_NO_THROW(store.setString("PlayerName", "Rider"));
        EXPECT_EQ(cap.errors(), 2);
        EXPECT_TRUE(cap.contains("'Coins'"));
        EXPECT_TRUE(cap.contains("'PlayerName'"));
        EXPECT_TRUE(cap.contains("saves refused"));
    }
    EXPECT_EQ(store.getInt("Coins"), 20);
    EXPECT_EQ(store.getString("PlayerName"), "Rider");
    EXPECT_EQ(ProgressStore(path_).getInt("Coins"), 10) << "the refused value reached the disk";

    // Once the database accepts saves again, the next one goes through, and takes what was
    // refused along.
    rawExec(path_, "DROP TRIGGER refuse_insert; DROP TRIGGER refuse_update;");
    LogCapture cap;
    EXPECT_TRUE(store.setInt("Coins", 30));
    EXPECT_EQ(cap.errors(), 0);
    ProgressStore reopened(path_);
    EXPECT_EQ(reopened.getInt("Coins"), 30);
    EXPECT_EQ(reopened.getString("PlayerName"), "Rider");
}

// A purchase is two keys: a file that takes one and refuses the other must end up with neither,
// and the game with both, saved whole once the file takes saves again.
TEST_F(ProgressStoreTest, ABatchIsSavedWholeOrNotAtAll) {
    ProgressStore store(path_);
    store.setInt("TotalEarning", 500);
    rawExec(path_,
            "CREATE TRIGGER refuse_bike BEFORE INSERT ON progress WHEN new.key = 'Vehicle6' "
            "BEGIN SELECT RAISE(ABORT, 'no bikes today'); END;");
    const auto buy = [](ProgressStore::Batch& b) {
        b.setInt("TotalEarning", 200);
        b.setInt("Vehicle6", 1);
    };
    {
        LogCapture cap;
        EXPECT_FALSE(store.transaction(buy));
        EXPECT_TRUE(cap.contains("'TotalEarning', 'Vehicle6'"));
    }
    EXPECT_EQ(store.getInt("TotalEarning"), 200);
    EXPECT_EQ(store.getInt("Vehicle6"), 1);
    EXPECT_EQ(store.unsavedCount(), 2u);
    EXPECT_EQ(ProgressStore(path_).all(), (Values{{"TotalEarning", 500}})) << "half a purchase";

    rawExec(path_, "DROP TRIGGER refuse_bike;");
    EXPECT_TRUE(store.flush(std::chrono::milliseconds(0)));
    EXPECT_EQ(ProgressStore(path_).all(), (Values{{"TotalEarning", 200}, {"Vehicle6", 1}}));
}

// A path where no store can be: refused before anything is opened, read or moved aside (a pipe
// would hold the launch for good, a device read as a damaged store would be moved aside).
TEST_F(ProgressStoreTest, ThrowsWhenNoStoreCanBeHadAtThePath) {
    writeBytes(dir_ / "a-file", "x");
    fs::create_directories(dir_ / "a-folder");
    ASSERT_EQ(mkfifo((dir_ / "a-pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir_ / "zeros.db");
    writeBytes(dir_ / "huge.db", "");
    fs::resize_file(dir_ / "huge.db", ProgressStore::kMaxFileBytes + 1);  // sparse: no disk used
    using platform::StoreAccess;
    struct Case {
        fs::path path;
        StoreAccess access;
        const char* says;
    };
    const Case cases[] = {
        {dir_ / "a-file" / "progress.db", StoreAccess::ReadWrite, ""},
        {dir_ / "a-folder", StoreAccess::ReadWrite, "is a folder"},
        {dir_ / "a-pipe", StoreAccess::ReadWrite, "is a pipe"},
        {dir_ / "a-pipe", StoreAccess::ReadOnly, "is a pipe"},
        {dir_ / "zeros.db", StoreAccess::ReadWrite, "is a device"},
        {dir_ / "zeros.db", StoreAccess::ReadOnly, "is a device"},
        {dir_ / "huge.db", StoreAccess::ReadWrite, "is larger than 64 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        EXPECT_THAT([&] { ProgressStore store(c.path, c.access); },
                    testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr(c.says)));
    }
    EXPECT_TRUE(fs::is_directory(dir_ / "a-folder")) << "a folder was moved aside as a bad store";
    EXPECT_TRUE(fs::is_symlink(dir_ / "zeros.db")) << "a device was moved aside as a bad store";
    EXPECT_EQ(fs::file_size(dir_ / "huge.db"), ProgressStore::kMaxFileBytes + 1);
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos);
}

TEST_F(ProgressStoreTest, AStoreLockedByAnotherProcessIsNotTakenForABadOne) {
    { ProgressStore(path_).setInt("Coins", 77); }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);

    // Waits out the busy timeout, then gives up without touching the file.
    EXPECT_THROW(ProgressStore store(path_), std::runtime_error);
    EXPECT_TRUE(corruptFiles().empty());

    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(ProgressStore(path_).getInt("Coins"), 77);
}

class EnvironmentGuard {
  public:
    explicit EnvironmentGuard(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) saved_ = v;
    }
    ~EnvironmentGuard() {
        if (saved_) {
            setenv(name_, saved_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    void set(const char* value) const {
        if (value) {
            setenv(name_, value, 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(ProgressStoreDefaultPath, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* expected;
    };
    const Case cases[] = {
        {"/srv/xdg-data", "/srv/xdg-data/stunt-trials/progress.db"},
        {nullptr, "/home/rider/.local/share/stunt-trials/progress.db"},
        {"", "/home/rider/.local/share/stunt-trials/progress.db"},
        {"relative/data", "/home/rider/.local/share/stunt-trials/progress.db"},
    };
    EnvironmentGuard xdg("XDG_DATA_HOME");
    EnvironmentGuard home("HOME");
    home.set("/home/rider");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        xdg.set(c.xdg);
        EXPECT_EQ(ProgressStore::defaultPath(), fs::path(c.expected));
    }
}

// Reads whole int32 indices from the pipe until `enough` are in or the writer is gone.
void readAcks(int fd, std::vector<std::int32_t>& acks, std::string& partial, std::size_t enough) {
    char buf[4096];
    while (acks.size() < enough) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        partial.append(buf, static_cast<std::size_t>(n));
        std::size_t used = 0;
        for (; used + sizeof(std::int32_t) <= partial.size(); used += sizeof(std::int32_t)) {
            std::int32_t v;
            std::memcpy(&v, partial.data() + used, sizeof v);
            acks.push_back(v);
        }
        partial.erase(0, used);
    }
}

std::string burstKey(std::int32_t i) {
    return "trial." + std::to_string(i) + ".best";
}
std::int32_t burstValue(std::int32_t i) {
    return i * 7 - 1000;
}

TEST_F(ProgressStoreTest, EverySaveThatReturnedSurvivesAKilledProcess) {
    constexpr std::int32_t kBurst = 20000;
    constexpr std::size_t kKillAfter = 300;

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The writer: tell the parent about each save only after setInt has returned.
        close(fds[0]);
        try {
            ProgressStore store(path_);
            for (std::int32_t i = 0; i < kBurst; ++i) {
                store.setInt(burstKey(i), burstValue(i));
                if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
            }
        } catch (...) {
            _exit(2);
        }
        _exit(0);
    }
    close(fds[1]);

    std::vector<std::int32_t> acks;
    std::string partial;
    readAcks(fds[0], acks, partial, kKillAfter);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    readAcks(fds[0], acks, partial, std::numeric_limits<std::size_t>::max());
    close(fds[0]);

    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended on its own (status " << status << ") before it could be killed";
    ASSERT_GE(acks.size(), kKillAfter);

    LogCapture cap;
    ProgressStore store(path_);
    EXPECT_EQ(cap.errors(), 0);
    EXPECT_TRUE(corruptFiles().empty());
    std::vector<std::int32_t> lost;
    for (std::int32_t i : acks) {
        if (store.getInt(burstKey(i), std::numeric_limits<std::int32_t>::min()) != burstValue(i)) {
            lost.push_back(i);
        }
    }
    EXPECT_TRUE(lost.empty()) << lost.size() << " of " << acks.size()
                              << " acknowledged saves are missing, first index " << lost.front();
}

}  // namespace

namespace {

TEST_F(ProgressStoreTest, AScratchSessionIsReadButNeverSavedAndGoesWhenItEnds) {
    const fs::path file = dir_ / "progress.db";
    {
        ProgressStore store(file);
        store.setInt("Coins", 10);
        store.beginScratch();
        EXPECT_TRUE(store.inScratch());
        store.setInt("Coins", 99);
        store.transaction([](ProgressStore::Batch& b) {
            b.setString("GameOver", "Crash");
            b.setInt("CheckPoint", 2);
        });
        EXPECT_EQ(store.getInt("Coins"), 99) << "reads see the scratch change at once";
        EXPECT_EQ(store.getString("GameOver"), "Crash");
        EXPECT_TRUE(store.hasKey("CheckPoint"));
        EXPECT_EQ(store.unsavedCount(), 0u);
        {
            ProgressStore other(file, platform::StoreAccess::ReadOnly);
            EXPECT_EQ(other.getInt("Coins"), 10) << "nothing of the session reaches the file";
            EXPECT_FALSE(other.hasKey("GameOver"));
        }
        store.endScratch();
        EXPECT_FALSE(store.inScratch());
        EXPECT_EQ(store.getInt("Coins"), 10);
        EXPECT_FALSE(store.hasKey("CheckPoint"));
        store.setInt("Coins", 11);  // saving goes on as before
    }
    ProgressStore reopened(file);
    EXPECT_EQ(reopened.getInt("Coins"), 11);
    EXPECT_FALSE(reopened.hasKey("GameOver"));
}

}  // namespace
