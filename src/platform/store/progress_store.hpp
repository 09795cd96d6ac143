#pragma once
// The progress store: everything the game remembers between scenes and launches.
//
// One SQLite file (WAL journal, synchronous=FULL): a set returns once it is durable on disk.
// Reads come from an in-memory copy loaded when the store opens, so a read never touches the
// disk. A file that is not a readable store is moved aside as "<file>.corrupt-<unix time>" with
// an error in the engine log, and the game starts from an empty store in its place.
//
// Ints are 32-bit signed, keys are case-sensitive, a key holds one kind of value at a time and
// reading it as the other kind gives the fallback. The game never deletes keys.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class ProgressStore {
  public:
    using Value = std::variant<std::int32_t, std::string>;

    /// Opens (or creates) the store at `path`, creating missing parent folders. Never throws for a
    /// bad file: see the header comment. Throws std::runtime_error only when no store at all can
    /// be had at `path` (an unwritable folder, say).
    explicit ProgressStore(std::filesystem::path path);
    ~ProgressStore();
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    /// The default location: $XDG_DATA_HOME/stunt-trials/progress.db, or
    /// ~/.local/share/stunt-trials/progress.db when XDG_DATA_HOME is unset.
    static std::filesystem::path defaultPath();

    std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const;
    std::string getString(std::string_view key, std::string_view fallback = "") const;
    bool hasKey(std::string_view key) const;

    /// Durable when it returns. A failing write is logged as an error and keeps the in-memory
    /// value, so the running game stays consistent with what it was told.
    void setInt(std::string_view key, std::int32_t value);
    void setString(std::string_view key, std::string_view value);

    /// Every key with its value, sorted by key (for "store dump" and tests).
    const std::map<std::string, Value, std::less<>>& all() const { return values_; }
    const std::filesystem::path& path() const { return path_; }

  private:
    void connect();
    void open();
    /// False when the file is not a readable store (the reason goes to problem_); throws when the
    /// file cannot be read for some other reason (a lock, the disk).
    bool load();
    /// False when a table called "progress" exists but is not ours; creates it when missing.
    bool checkTable();
    void moveAsideCorrupt(const std::string& why);
    void write(std::string_view key, const Value& value);
    void close();

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::map<std::string, Value, std::less<>> values_;
    std::string problem_;  // why the last load() found the file unreadable
};

}  // namespace platform
