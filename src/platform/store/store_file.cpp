#include "platform/store/store_file.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

#include "platform/base/log.hpp"

namespace platform::store {

namespace {

// How a row says which of its two value columns holds the value.
constexpr int kIntKind = 0;
constexpr int kTextKind = 1;

constexpr const char* kCreateTable =
    "CREATE TABLE progress ("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind INTEGER NOT NULL, "
    "int_value INTEGER, "
    "text_value TEXT"
    ") WITHOUT ROWID";

constexpr const char* kUpsert =
    "INSERT INTO progress (key, kind, int_value, text_value) VALUES (?1, ?2, ?3, ?4) "
    "ON CONFLICT (key) DO UPDATE SET "
    "kind = excluded.kind, int_value = excluded.int_value, text_value = excluded.text_value";

struct Column {
    std::string name;
    std::string type;
    bool primaryKey;
    bool operator==(const Column&) const = default;
};

// The table as kCreateTable makes it; anything else under that name is not our store.
const std::array<Column, 4> kExpectedColumns = {{
    {"key", "TEXT", true},
    {"kind", "INTEGER", false},
    {"int_value", "INTEGER", false},
    {"text_value", "TEXT", false},
}};

// A failed SQLite call inside this file; StoreFile turns it into a StoreFileError.
struct SqlFailure {
    int code;
    std::string message;
};

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement stmt(raw);
    if (rc != SQLITE_OK) throw SqlFailure{rc, sqlite3_errmsg(db)};
    return stmt;
}

// Steps once; true when a row is ready, false when done.
bool stepRow(sqlite3* db, sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw SqlFailure{rc, sqlite3_errmsg(db)};
}

void exec(sqlite3* db, const char* sql) {
    Statement stmt = prepare(db, sql);
    while (stepRow(db, stmt.get())) {
    }
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (!text) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

std::string upper(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

std::string describe(const std::vector<Column>& columns) {
    std::string out;
    for (const Column& c : columns) {
        if (!out.empty()) out += ", ";
        out += c.name;
        if (!c.type.empty()) out += " " + c.type;
        if (c.primaryKey) out += " PRIMARY KEY";
    }
    return "(" + out + ")";
}

// "file:" URI of a path, every byte outside the plain set escaped, so that a '?' or '#' in a
// folder name stays part of the path.
std::string fileUri(const std::filesystem::path& path, const char* query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : path.string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_' || c == '.';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        }
    }
    return uri + "?" + query;
}

}  // namespace

Trouble troubleOf(int code, bool connectionWritable) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Trouble::Locked;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_SCHEMA:
        case SQLITE_MISMATCH:
        case SQLITE_RANGE:
        case SQLITE_TOOBIG:
        // Our statements are fixed and right for our table: a plain error means the file's schema
        // is not what it says ("unsupported file format", "table progress already exists").
        case SQLITE_ERROR:
            return Trouble::Damaged;
        case SQLITE_READONLY:
            // Moved or deleted under us: a new file belongs at the path.
            if (code == SQLITE_READONLY_DBMOVED) return Trouble::Damaged;
            if (code == SQLITE_READONLY && connectionWritable) return Trouble::Damaged;
            return Trouble::Unwritable;
        default:
            return Trouble::Unwritable;
    }
}

std::string plainReason(int code) {
    if ((code & 0xff) == SQLITE_FULL || code == SQLITE_IOERR_SHMSIZE) return "the disk is full";
    switch (code & 0xff) {
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
            return "its folder or file cannot be written";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "another program holds it locked";
        case SQLITE_IOERR:
            return "the disk reports an error";
        default:
            return sqlite3_errstr(code);
    }
}

StoreFile::StoreFile(const std::filesystem::path& path, Mode mode) : path_(path) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    std::string target = path.string();
    if (mode == Mode::ReadOnly) flags = SQLITE_OPEN_READONLY;
    if (mode == Mode::Immutable) {
        flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        target = fileUri(path, "immutable=1");
    }
    const int rc = sqlite3_open_v2(target.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        const int code = db_ ? sqlite3_extended_errcode(db_) : rc;
        const std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw StoreFileError(code, troubleOf(code, false), fmt::format("opening it: {}", why));
    }
    // Before any statement: a pragma can read the header already.
    openedWritable_ = writable();
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kOpenBusyMs);
    if (mode == Mode::ReadWrite) {
        // Closing folds the -wal into the file and deletes it: not before the file is known to
        // be ours (prepareForSaves), so a bad one is set aside with its -wal as it was found.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
}

StoreFile::~StoreFile() {
    sqlite3_finalize(upsert_);
    if (db_ && sqlite3_close(db_) != SQLITE_OK) {
        log::error("Store", "progress store {} did not close cleanly: {}", path_.string(),
                   sqlite3_errmsg(db_));
        sqlite3_close_v2(db_);
    }
}

bool StoreFile::writable() const {
    return sqlite3_db_readonly(db_, "main") == 0;
}

void StoreFile::requireWritable() const {
    if (!openedWritable_) {
        throw StoreFileError(SQLITE_READONLY, Trouble::Unwritable, "the file can only be read");
    }
}

void StoreFile::fail(int code, std::string_view doing) {
    throw StoreFileError(code, troubleOf(code, openedWritable_),
                         fmt::format("{}: {}", doing, sqlite3_errmsg(db_)));
}

FileContents StoreFile::read() {
    FileContents out;
    try {
        // Opening never reads the file; the first statement here does, and is where a file that
        // is not a database at all shows itself (SQLITE_NOTADB).
        const TableState table = checkTable();
        if (table != TableState::Missing) readRows(out.values);
        out.unsound = quickCheck();
        if (!out.unsound && table == TableState::Misnamed)
            out.unsound = "its schema row does not name the progress table";
        // Reading the header can turn the connection read-only: the file says it is of a newer
        // kind than this library writes. Its rows read; it cannot be saved to.
        if (!out.unsound && openedWritable_ && !writable())
            out.unsound = "its header allows reading only";
    } catch (const SqlFailure& f) {
        fail(f.code, "reading it");
    }
    return out;
}

StoreFile::TableState StoreFile::checkTable() {
    // The parsed schema says what the table is; the schema row says what it is called. A file
    // whose two disagree is damaged even though its rows still read.
    Statement kindOf = prepare(db_, "SELECT type FROM sqlite_master WHERE name = 'progress'");
    const bool named = stepRow(db_, kindOf.get());
    const std::string type = named ? columnText(kindOf.get(), 0) : "";
    if (named && type != "table") {
        throw StoreFileError(SQLITE_NOTADB, Trouble::Damaged,
                             fmt::format("'progress' is a {}, not a table", type));
    }

    std::vector<Column> columns;
    Statement info = prepare(db_, "PRAGMA table_info(progress)");
    while (stepRow(db_, info.get())) {
        columns.push_back({columnText(info.get(), 1), upper(columnText(info.get(), 2)),
                           sqlite3_column_int(info.get(), 5) != 0});
    }
    if (columns.empty() && !named) return TableState::Missing;
    if (!std::equal(columns.begin(), columns.end(), kExpectedColumns.begin(),
                    kExpectedColumns.end())) {
        throw StoreFileError(SQLITE_NOTADB, Trouble::Damaged,
                             fmt::format("its progress table has columns {}", describe(columns)));
    }
    return named ? TableState::Ours : TableState::Misnamed;
}

void StoreFile::readRows(Values& into) {
    Statement rows = prepare(db_, "SELECT key, kind, int_value, text_value FROM progress");
    while (stepRow(db_, rows.get())) {
        std::string key = columnText(rows.get(), 0);
        const sqlite3_int64 kind = sqlite3_column_int64(rows.get(), 1);
        const int intType = sqlite3_column_type(rows.get(), 2);
        const int textType = sqlite3_column_type(rows.get(), 3);
        if (kind == kIntKind && intType == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(rows.get(), 2);
            if (v >= std::numeric_limits<std::int32_t>::min() &&
                v <= std::numeric_limits<std::int32_t>::max()) {
                into.emplace(std::move(key), static_cast<std::int32_t>(v));
                continue;
            }
        } else if (kind == kTextKind && textType == SQLITE_TEXT) {
            into.emplace(std::move(key), columnText(rows.get(), 3));
            continue;
        }
        // Not something the game writes: leave it on disk untouched, but say so.
        log::warn("Store",
                  "progress store {}: ignoring key '{}', its stored value is not a 32-bit int or a "
                  "text",
                  path_.string(), key);
    }
}

std::optional<std::string> StoreFile::quickCheck() {
    // A few pages take well under a millisecond. It finds the damage that reads survive and
    // writes do not (a broken free list, overlapping cells), before the first save runs into it.
    Statement check = prepare(db_, "PRAGMA quick_check(5)");
    std::string found;
    while (stepRow(db_, check.get())) {
        const std::string line = columnText(check.get(), 0);
        if (line == "ok") continue;
        if (!found.empty()) found += "; ";
        found += line;
    }
    if (found.empty()) return std::nullopt;
    std::replace(found.begin(), found.end(), '\n', ' ');
    return "it fails its check: " + found;
}

void StoreFile::prepareForSaves() {
    try {
        // Every commit waits for the disk. (Set here, not on opening: the pragma reads the
        // file, and would wait out a lock a second time.)
        exec(db_, "PRAGMA synchronous=FULL");
        if (checkTable() == TableState::Missing) exec(db_, kCreateTable);
        Statement mode = prepare(db_, "PRAGMA journal_mode=WAL");
        const std::string got = stepRow(db_, mode.get()) ? columnText(mode.get(), 0) : "";
        if (got != "wal") {
            log::warn(
                "Store",
                "progress store {}: journal mode is '{}', not WAL; saves stay durable but are "
                "slower",
                path_.string(), got);
        }
        if (!upsert_) {
            const int rc =
                sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
            if (rc != SQLITE_OK) throw SqlFailure{rc, sqlite3_errmsg(db_)};
        }
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    } catch (const SqlFailure& f) {
        fail(f.code, "making it ready for saves");
    }
}

void StoreFile::keepAsItIs() {
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

void StoreFile::write(const std::vector<std::pair<std::string_view, const Value*>>& rows,
                      int busyMs) {
    if (!upsert_) throw StoreFileError(SQLITE_MISUSE, Trouble::Unwritable, "not ready for saves");
    sqlite3_busy_timeout(db_, busyMs);
    try {
        // IMMEDIATE takes the write lock first, so a lock shows up here and not half way.
        exec(db_, "BEGIN IMMEDIATE");
        for (const auto& [key, value] : rows) {
            // The statement only borrows key and value; both outlive the step below.
            int rc =
                sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
            if (const auto* i = std::get_if<std::int32_t>(value)) {
                if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, kIntKind);
                if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 3, *i);
                if (rc == SQLITE_OK) rc = sqlite3_bind_null(upsert_, 4);
            } else {
                const std::string& s = std::get<std::string>(*value);
                if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, kTextKind);
                if (rc == SQLITE_OK) rc = sqlite3_bind_null(upsert_, 3);
                if (rc == SQLITE_OK)
                    rc = sqlite3_bind_text64(upsert_, 4, s.data(), s.size(), SQLITE_STATIC,
                                             SQLITE_UTF8);
            }
            if (rc == SQLITE_OK) rc = sqlite3_step(upsert_);
            sqlite3_reset(upsert_);
            sqlite3_clear_bindings(upsert_);
            if (rc != SQLITE_DONE) throw SqlFailure{rc, sqlite3_errmsg(db_)};
        }
        exec(db_, "COMMIT");
    } catch (const SqlFailure& f) {
        const std::string message = sqlite3_errmsg(db_);
        // Some failures end the transaction by themselves; the others must not leave it open.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw StoreFileError(
            f.code, troubleOf(f.code, openedWritable_),
            fmt::format("{} (code {})", f.message.empty() ? message : f.message, f.code));
    }
}

}  // namespace platform::store
