#include "platform/store/progress_store.hpp"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/log.hpp"

namespace platform {

namespace {

// How a row says which of its two value columns holds the value.
constexpr int kIntKind = 0;
constexpr int kTextKind = 1;

// Long enough to ride out another copy of the game committing or checkpointing; short enough
// that a stuck lock shows up as a logged failed save rather than a frozen game.
constexpr int kBusyTimeoutMs = 2000;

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

// A failed SQLite call while opening. Its code tells a bad file from a bad disk or a lock.
struct SqlFailure {
    int code;
    std::string message;
};

bool meansNotAStore(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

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

std::filesystem::path withSuffix(const std::filesystem::path& p, const std::string& suffix) {
    std::filesystem::path out = p;
    out += suffix;
    return out;
}

// SQLite keeps these next to the database; they belong to it and must move with it.
constexpr std::array<const char*, 3> kCompanions = {"-wal", "-shm", "-journal"};

bool onDisk(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

}  // namespace

ProgressStore::ProgressStore(std::filesystem::path path) : path_(std::move(path)) {
    const std::filesystem::path folder = path_.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            throw std::runtime_error(
                fmt::format("cannot create folder {} for the progress store: {}", folder.string(),
                            ec.message()));
        }
    }
    open();
}

ProgressStore::~ProgressStore() {
    close();
}

std::filesystem::path ProgressStore::defaultPath() {
    std::filesystem::path base;
    // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !home[0]) {
            const passwd* pw = getpwuid(getuid());
            home = pw ? pw->pw_dir : nullptr;
        }
        if (home && home[0]) base = std::filesystem::path(home) / ".local" / "share";
    }
    return base / "stunt-trials" / "progress.db";
}

std::int32_t ProgressStore::getInt(std::string_view key, std::int32_t fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const auto* v = std::get_if<std::int32_t>(&it->second)) return *v;
    return fallback;
}

std::string ProgressStore::getString(std::string_view key, std::string_view fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(fallback);
}

bool ProgressStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void ProgressStore::setInt(std::string_view key, std::int32_t value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), value).first;
    } else {
        it->second = value;
    }
    write(key, it->second);
}

void ProgressStore::setString(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), std::string(value)).first;
    } else {
        it->second = std::string(value);
    }
    write(key, it->second);
}

void ProgressStore::connect() {
    const int rc =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        close();
        throw std::runtime_error(
            fmt::format("cannot open progress store {}: {}", path_.string(), why));
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
}

void ProgressStore::open() {
    connect();
    if (load()) return;
    const std::string why = problem_;
    moveAsideCorrupt(why);
    connect();
    if (!load()) {
        const std::string again = problem_;
        close();
        throw std::runtime_error(
            fmt::format("a new progress store at {} is unreadable too: {}", path_.string(), again));
    }
}

bool ProgressStore::load() {
    values_.clear();
    problem_.clear();
    try {
        // Opening never reads the file; the first statement does, and is where a file that is not
        // a database at all shows itself (SQLITE_NOTADB). Nothing writes to the file until it has
        // passed the checks below, so a bad file is moved aside as it was found.
        exec(db_, "PRAGMA synchronous=FULL");
        if (!checkTable()) return false;

        {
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
                        values_.emplace(std::move(key), static_cast<std::int32_t>(v));
                        continue;
                    }
                } else if (kind == kTextKind && textType == SQLITE_TEXT) {
                    values_.emplace(std::move(key), columnText(rows.get(), 3));
                    continue;
                }
                // Not something the game writes: leave it on disk untouched, but say so.
                log::warn(
                    "progress store {}: ignoring key '{}', its stored value is not a 32-bit int "
                    "or a text",
                    path_.string(), key);
            }
        }

        {
            Statement mode = prepare(db_, "PRAGMA journal_mode=WAL");
            const std::string got = stepRow(db_, mode.get()) ? columnText(mode.get(), 0) : "";
            if (got != "wal") {
                log::warn(
                    "progress store {}: journal mode is '{}', not WAL; saves stay durable "
                    "but are slower",
                    path_.string(), got);
            }
        }

        sqlite3_stmt* raw = nullptr;
        const int rc =
            sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(raw);
            throw SqlFailure{rc, sqlite3_errmsg(db_)};
        }
        upsert_ = raw;
        return true;
    } catch (const SqlFailure& failure) {
        if (meansNotAStore(failure.code)) {
            problem_ = failure.message;
            values_.clear();
            return false;
        }
        // A lock, a full disk or an I/O error: the file may be fine, so it must not be moved.
        const std::string message =
            fmt::format("cannot read progress store {}: {}", path_.string(), failure.message);
        close();
        throw std::runtime_error(message);
    }
}

bool ProgressStore::checkTable() {
    Statement kindOf = prepare(db_, "SELECT type FROM sqlite_master WHERE name = 'progress'");
    if (!stepRow(db_, kindOf.get())) {
        exec(db_, kCreateTable);
        return true;
    }
    const std::string type = columnText(kindOf.get(), 0);
    if (type != "table") {
        problem_ = fmt::format("'progress' is a {}, not a table", type);
        return false;
    }

    std::vector<Column> columns;
    Statement info = prepare(db_, "PRAGMA table_info(progress)");
    while (stepRow(db_, info.get())) {
        columns.push_back({columnText(info.get(), 1), upper(columnText(info.get(), 2)),
                           sqlite3_column_int(info.get(), 5) != 0});
    }
    if (!std::equal(columns.begin(), columns.end(), kExpectedColumns.begin(),
                    kExpectedColumns.end())) {
        problem_ = fmt::format("its progress table has columns {}", describe(columns));
        return false;
    }
    return true;
}

void ProgressStore::moveAsideCorrupt(const std::string& why) {
    close();

    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count();
    const std::filesystem::path first = withSuffix(path_, ".corrupt-" + std::to_string(seconds));
    // Two bad files within one second must not land on the same name: rename would replace the
    // first one and lose it.
    std::filesystem::path target = first;
    for (int n = 2;; ++n) {
        bool taken = onDisk(target);
        for (const char* companion : kCompanions)
            taken = taken || onDisk(withSuffix(target, companion));
        if (!taken) break;
        target = withSuffix(first, "-" + std::to_string(n));
    }

    std::error_code ec;
    std::filesystem::rename(path_, target, ec);
    if (ec) {
        const std::string message = fmt::format(
            "progress store {} is not a readable store ({}) and could not be moved "
            "aside to {}: {}",
            path_.string(), why, target.string(), ec.message());
        log::error("{}", message);
        throw std::runtime_error(message);
    }
    // SQLite drops journals it has no use for when it closes; any still here belong to the bad
    // file and must not be replayed into the new, empty store.
    for (const char* companion : kCompanions) {
        const std::filesystem::path from = withSuffix(path_, companion);
        if (!onDisk(from)) continue;
        std::filesystem::rename(from, withSuffix(target, companion), ec);
        if (ec) {
            const std::string message = fmt::format(
                "progress store {} was moved aside to {}, but its {} file could not follow: {}",
                path_.string(), target.string(), companion, ec.message());
            log::error("{}", message);
            throw std::runtime_error(message);
        }
    }

    log::error(
        "progress store {} is not a readable store ({}); moved it aside to {} and starting "
        "with empty progress",
        path_.string(), why, target.string());
}

void ProgressStore::write(std::string_view key, const Value& value) {
    if (!upsert_) {
        log::error("could not save progress key '{}': store {} is not open", key, path_.string());
        return;
    }
    // The statement only borrows key and value; both outlive the step below.
    int rc = sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, kIntKind);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 3, *i);
        if (rc == SQLITE_OK) rc = sqlite3_bind_null(upsert_, 4);
    } else {
        const std::string& s = std::get<std::string>(value);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, kTextKind);
        if (rc == SQLITE_OK) rc = sqlite3_bind_null(upsert_, 3);
        if (rc == SQLITE_OK) {
            rc = sqlite3_bind_text64(upsert_, 4, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(upsert_);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        log::error("could not save progress key '{}' to {}: {} (code {})", key, path_.string(),
                   sqlite3_errmsg(db_), rc);
    }
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
}

void ProgressStore::close() {
    if (upsert_) {
        sqlite3_finalize(upsert_);
        upsert_ = nullptr;
    }
    if (db_) {
        const int rc = sqlite3_close(db_);
        if (rc != SQLITE_OK) {
            log::error("progress store {} did not close cleanly: {}", path_.string(),
                       sqlite3_errstr(rc));
            sqlite3_close_v2(db_);
        }
        db_ = nullptr;
    }
}

}  // namespace platform
