#pragma once
// What the progress store tests share: a temporary folder per test, raw access to the file the
// way another tool (or a bug) would have it, and a store as the game leaves it after some play.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/store/progress_store.hpp"

namespace store_testing {

namespace fs = std::filesystem;
using platform::ProgressStore;
using Values = ProgressStore::Values;

inline std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xff);
    return s;
}

/// Flips one bit of the file in place.
inline void flipBit(const fs::path& p, std::size_t byte, int bit) {
    std::string bytes = readBytes(p);
    ASSERT_LT(byte, bytes.size());
    bytes[byte] = static_cast<char>(bytes[byte] ^ (1 << bit));
    writeBytes(p, bytes);
}

// Runs SQL on the file directly, the way another tool (or a bug) would.
inline void rawExec(const fs::path& p, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    const std::string message = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// The first column of the first row a query gives as text, or "(failed)".
inline std::string rawText(const fs::path& p, const char* sql) {
    sqlite3* db = nullptr;
    std::string result = "(failed)";
    if (sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            result = text ? text : "";
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

// The single number a query gives, or -1 when it fails.
inline int rawCount(const fs::path& p, const char* sql) {
    const std::string text = rawText(p, sql);
    return text == "(failed)" ? -1 : std::stoi(text);
}

/// Another program's connection holding the file's write lock (as another copy of the game does
/// while it saves) until release() or the end of its life.
class OtherWriter {
  public:
    explicit OtherWriter(const fs::path& p) {
        EXPECT_EQ(sqlite3_open(p.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~OtherWriter() {
        release();
        sqlite3_close(db_);
    }
    OtherWriter(const OtherWriter&) = delete;
    OtherWriter& operator=(const OtherWriter&) = delete;
    void release() {
        if (sqlite3_get_autocommit(db_) == 0)
            sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }

  private:
    sqlite3* db_ = nullptr;
};

/// The keys a player's store holds after a few levels, as the game writes them.
inline const Values& playedValues() {
    static const Values values = {
        {"AlreadyRated", 0},   {"CheckPoint", 0},
        {"Earning", 150},      {"GameOver", std::string("LevelComplete")},
        {"Level", 3},          {"RunPaid", 1},
        {"ShowRateDialog", 5}, {"Time", 37},
        {"TotalEarning", 450}, {"UnlockedLevel", 15},
        {"Vehicle", 2},        {"Vehicle1", 1},
        {"Vehicle2", 1},       {"Vehicle3", 1},
        {"Vehicle4", 1},       {"Vehicle5", 1},
    };
    return values;
}

/// Writes playedValues() through the store and closes it: two pages, the journal folded in.
inline void makePlayedStore(const fs::path& p) {
    ProgressStore store(p);
    store.transaction([](ProgressStore::Batch& b) {
        for (const auto& [key, value] : playedValues()) {
            if (const auto* i = std::get_if<std::int32_t>(&value))
                b.setInt(key, *i);
            else
                b.setString(key, std::get<std::string>(value));
        }
    });
}

class ProgressStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = fs::temp_directory_path() /
               ("stunt-store-test-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
        fs::create_directories(dir_);
        path_ = dir_ / "progress.db";
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    /// Files the store moved aside (not their journals), sorted by name.
    std::vector<fs::path> corruptFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            const bool companion =
                name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
            if (name.starts_with("progress.db.corrupt-") && !companion) found.push_back(entry);
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    /// Every file in the folder with its bytes.
    std::map<std::string, std::string> folder() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(dir_))
            files[entry.path().filename().string()] = readBytes(entry.path());
        return files;
    }

    fs::path dir_;
    fs::path path_;
};

}  // namespace store_testing
