#pragma once
// One SQLite connection to a progress file: opening it in one of three ways, reading and checking
// every row, making it ready for saves and writing rows in one transaction. What to do when any
// of that fails is the progress store's business (progress_store.cpp); this file only says what
// kind of failure it was.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::store {

using Value = std::variant<std::int32_t, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

/// What a failed SQLite call says about the file.
enum class Trouble {
    Locked,      ///< another connection holds a lock: the same call may work later
    Damaged,     ///< the file is not a sound store: set it aside
    Unwritable,  ///< the disk, the folder or the file refuses writes (full, read-only, I/O)
};

struct StoreFileError : std::runtime_error {
    StoreFileError(int sqliteCode, Trouble kind, const std::string& what)
        : std::runtime_error(what), code(sqliteCode), trouble(kind) {}
    int code;  ///< the extended SQLite result code
    Trouble trouble;
};

/// The kind of failure an extended SQLite result code means. A plain SQLITE_READONLY on a
/// connection that opened for writing comes from the file's own header (a write version this
/// library does not know), so it is damage; on any other connection it is the file or folder.
Trouble troubleOf(int code, bool connectionWritable);

/// A few words a player understands for a code that stops saves ("the disk is full").
std::string plainReason(int code);

/// What reading a file found.
struct FileContents {
    Values values;
    /// Set when every row could be read but the file failed its check (a damaged page, a free
    /// list that points nowhere): the values are good, the file must not be written again.
    std::optional<std::string> unsound;
};

class StoreFile {
  public:
    enum class Mode {
        ReadWrite,  ///< creates a missing file
        ReadOnly,   ///< never writes, but shares the journal with other connections
        Immutable,  ///< reads the main file only, as it is; for a folder nothing can be made in
    };

    /// Opens `path`; throws StoreFileError. Opening reads nothing yet.
    StoreFile(const std::filesystem::path& path, Mode mode);
    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    /// True when the connection can write (SQLite opens a file it may not write read-only).
    bool writable() const;
    /// Throws an Unwritable StoreFileError unless the connection can write.
    void requireWritable() const;

    /// Every row the game could have written, plus whether the file passed its check. Rows of
    /// another shape are skipped with a warning naming the key. Throws StoreFileError; a table
    /// called "progress" that is not ours is Damaged.
    FileContents read();

    /// Creates the table when it is missing and turns on the WAL journal. Throws StoreFileError.
    void prepareForSaves();

    /// Closing will leave the file and its -wal as they are (no folding of the -wal into the
    /// file): for a file about to be set aside.
    void keepAsItIs();

    /// Writes `rows` in order in one transaction: all of them or none. Waits at most `busyMs` for
    /// another connection's lock. Durable when it returns (synchronous=FULL). Throws
    /// StoreFileError.
    void write(const std::vector<std::pair<std::string_view, const Value*>>& rows, int busyMs);

    /// How long opening and reading wait for another connection's lock.
    static constexpr int kOpenBusyMs = 2000;

  private:
    enum class TableState { Missing, Ours, Misnamed };
    TableState checkTable();
    void readRows(Values& into);
    std::optional<std::string> quickCheck();
    [[noreturn]] void fail(int code, std::string_view doing);

    std::filesystem::path path_;
    bool openedWritable_ = false;  // before the header is read; see troubleOf
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace platform::store
