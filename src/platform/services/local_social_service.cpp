#include "platform/services/local_social_service.hpp"

// Sections: the database (open, tables, move aside), sign-in, reports, the screens.

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <optional>
#include <stdexcept>

#include "platform/base/files.hpp"
#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/deliver.hpp"

namespace platform {

namespace {

constexpr const char* kLog = "Social";
constexpr int kBusyMs = 200;
/// The largest file opened as the service's database: a player's scores take a few KiB.
constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS player ("
    "  id INTEGER PRIMARY KEY CHECK (id = 1), name TEXT NOT NULL, signed_in_at INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS achievements ("
    "  id TEXT PRIMARY KEY, progress REAL NOT NULL, unlocked_at INTEGER);"
    "CREATE TABLE IF NOT EXISTS scores ("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT, leaderboard TEXT NOT NULL, score INTEGER NOT NULL,"
    "  posted_at INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS scores_by_board ON scores (leaderboard, score DESC);";

std::int64_t unixNow() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

struct SqlError : std::runtime_error {
    SqlError(int c, const std::string& what) : std::runtime_error(what), code(c) {}
    int code;
};

/// A prepared statement, finalised when it goes.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw SqlError(sqlite3_errcode(db), sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int i, const std::string& text) {
        sqlite3_bind_text(stmt_, i, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int i, std::int64_t v) {
        sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    Statement& bind(int i, double v) {
        sqlite3_bind_double(stmt_, i, v);
        return *this;
    }
    Statement& bindNull(int i) {
        sqlite3_bind_null(stmt_, i);
        return *this;
    }
    /// True while there is a row.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw SqlError(rc, sqlite3_errmsg(db_));
    }
    std::int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }
    double real(int col) const { return sqlite3_column_double(stmt_, col); }
    bool isNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }

  private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

void exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string what = message ? message : "unknown error";
        sqlite3_free(message);
        throw SqlError(sqlite3_errcode(db), what);
    }
}

bool damaged(int code) {
    return (code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT;
}

/// Tells the player, once, that achievements and scores cannot be saved, as progress that
/// cannot be saved is told.
void tellNotSaved(int code) {
    if (!Engine::exists()) return;
    std::string reason;
    switch (code & 0xff) {
        case SQLITE_FULL:
            reason = "the disk is full";
            break;
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
            reason = "the folder is read-only";
            break;
        case SQLITE_IOERR:
            reason = "the disk reports an error";
            break;
        default:
            reason = sqlite3_errstr(code);
    }
    engine().app().notSaved("Achievements and scores", reason,
                            "what is won now is not kept when the game closes");
}

}  // namespace

// --- the database -----------------------------------------------------------------------------

struct LocalSocialService::Db {
    sqlite3* handle = nullptr;
    ~Db() { sqlite3_close(handle); }
};

namespace {

/// Opens `file` and makes its tables; throws SqlError.
sqlite3* openDatabase(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const std::string what = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw SqlError(rc, what);
    }
    sqlite3_busy_timeout(db, kBusyMs);
    try {
        // The first statement that reads the file tells a damaged one (SQLITE_NOTADB).
        exec(db, "PRAGMA journal_mode=WAL");
        exec(db, "PRAGMA synchronous=FULL");
        exec(db, kSchema);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    return db;
}

/// Moves a damaged database (and its journal files) aside, under a name no other holds.
void moveAside(const std::filesystem::path& file) {
    std::filesystem::path target;
    for (int n = 0;; ++n) {
        target = file;
        target += ".corrupt-" + std::to_string(unixNow()) + (n ? "-" + std::to_string(n) : "");
        if (!std::filesystem::exists(target)) break;
    }
    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    for (const char* companion : {"-wal", "-shm"}) {
        std::filesystem::path from = file;
        from += companion;
        std::filesystem::path to = target;
        to += companion;
        if (std::filesystem::exists(from)) std::filesystem::rename(from, to, ec);
    }
    log::error(kLog, "{} was not a readable database; moved aside as {}", file.string(),
               target.string());
}

}  // namespace

LocalSocialService::LocalSocialService(LocalSocialSettings settings)
    : settings_(std::move(settings)) {}

LocalSocialService::~LocalSocialService() = default;

bool LocalSocialService::open() {
    if (db_) return true;
    std::error_code ec;
    if (settings_.file.has_parent_path())
        std::filesystem::create_directories(settings_.file.parent_path(), ec);
    // As for the progress store: a folder, a pipe or a device is never opened (nor "moved aside").
    if (std::filesystem::exists(settings_.file, ec)) {
        const std::string why = files::whyNotReadable(settings_.file, kMaxFileBytes);
        if (!why.empty()) {
            log::error(kLog, "cannot open {}", why);
            tellNotSaved(SQLITE_CANTOPEN);
            return false;
        }
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            auto db = std::make_unique<Db>();
            db->handle = openDatabase(settings_.file);
            db_ = std::move(db);
            return true;
        } catch (const SqlError& e) {
            if (attempt == 0 && damaged(e.code)) {
                moveAside(settings_.file);
                continue;
            }
            log::error(kLog, "cannot open {}: {}", settings_.file.string(), e.what());
            tellNotSaved(e.code);
            return false;
        }
    }
    return false;
}

// --- sign-in ----------------------------------------------------------------------------------

void LocalSocialService::authenticate(SocialCallback done) {
    bool ok = open();
    if (ok) {
        try {
            Statement(db_->handle,
                      "INSERT INTO player (id, name, signed_in_at) VALUES (1, ?1, ?2) "
                      "ON CONFLICT (id) DO UPDATE SET name = ?1, signed_in_at = ?2")
                .bind(1, settings_.playerName)
                .bind(2, unixNow())
                .step();
        } catch (const SqlError& e) {
            log::error(kLog, "sign-in not saved in {}: {}", settings_.file.string(), e.what());
            tellNotSaved(e.code);
            ok = false;
        }
    }
    signedIn_ = ok;
    if (done) deliverToGame([done, ok] { done(ok); }, "social game service");
}

// --- reports ----------------------------------------------------------------------------------

bool LocalSocialService::knows(const std::vector<SocialEntry>& list, const std::string& id) const {
    return std::any_of(list.begin(), list.end(), [&](const SocialEntry& e) { return e.id == id; });
}

const SocialEntry* LocalSocialService::achievement(const std::string& id) const {
    for (const SocialEntry& e : settings_.achievements)
        if (e.id == id) return &e;
    return nullptr;
}

bool LocalSocialService::storeProgress(const SocialEntry& entry, double progress) {
    const double reported = std::clamp(std::isfinite(progress) ? progress : 0.0, 0.0, 100.0);
    double kept = 0.0;
    std::optional<std::int64_t> unlockedAt;
    {
        Statement before(db_->handle,
                         "SELECT progress, unlocked_at FROM achievements WHERE id = ?1");
        before.bind(1, entry.id);
        if (before.step()) {
            kept = before.real(0);
            if (!before.isNull(1)) unlockedAt = before.integer(1);
        }
    }
    // Progress only ever grows; the first report that reaches 100 unlocks it, once.
    const bool unlocksNow = !unlockedAt && reported >= 100.0;
    if (unlocksNow) unlockedAt = unixNow();
    Statement upsert(db_->handle,
                     "INSERT INTO achievements (id, progress, unlocked_at) VALUES (?1, ?2, ?3) "
                     "ON CONFLICT (id) DO UPDATE SET progress = ?2, unlocked_at = ?3");
    upsert.bind(1, entry.id).bind(2, std::max(kept, reported));
    if (unlockedAt)
        upsert.bind(3, *unlockedAt);
    else
        upsert.bindNull(3);
    upsert.step();
    return unlocksNow;
}

void LocalSocialService::reportProgress(const std::string& achievementId, double progress,
                                        SocialCallback done) {
    bool ok = false;
    const SocialEntry* entry = achievement(achievementId);
    if (!signedIn_) {
        log::warn(kLog, "achievement report before sign-in: not sent");
    } else if (!entry) {
        log::warn(kLog, "no achievement '{}' in this game: report refused", achievementId);
    } else {
        try {
            if (storeProgress(*entry, progress) && Engine::exists())
                engine().app().notify("Achievement unlocked: " + entry->title, 4.0);
            ok = true;
        } catch (const SqlError& e) {
            log::error(kLog, "achievement '{}' not saved: {}", achievementId, e.what());
            tellNotSaved(e.code);
        }
    }
    if (done) deliverToGame([done, ok] { done(ok); }, "social game service");
}

void LocalSocialService::reportScore(std::int64_t score, const std::string& leaderboardId,
                                     SocialCallback done) {
    bool ok = false;
    if (!signedIn_) {
        log::warn(kLog, "score before sign-in: not sent");
    } else if (!knows(settings_.leaderboards, leaderboardId)) {
        log::warn(kLog, "no leaderboard '{}' in this game: score refused", leaderboardId);
    } else {
        try {
            Statement(db_->handle,
                      "INSERT INTO scores (leaderboard, score, posted_at) VALUES (?1, ?2, ?3)")
                .bind(1, leaderboardId)
                .bind(2, score)
                .bind(3, unixNow())
                .step();
            ok = true;
        } catch (const SqlError& e) {
            log::error(kLog, "score for '{}' not saved: {}", leaderboardId, e.what());
            tellNotSaved(e.code);
        }
    }
    if (done) deliverToGame([done, ok] { done(ok); }, "social game service");
}

// --- the screens ------------------------------------------------------------------------------

void LocalSocialService::show(SocialScreen screen, const char* what) {
    if (!signedIn_) {
        log::warn(kLog, "the {} screen needs a signed-in player", what);
        return;
    }
    screen_ = screen;
}

void LocalSocialService::showAchievementsUI() {
    show(SocialScreen::Achievements, "achievements");
}

void LocalSocialService::showLeaderboardUI() {
    show(SocialScreen::Leaderboards, "leaderboard");
}

void LocalSocialService::closeScreen() {
    screen_ = SocialScreen::None;
}

std::vector<AchievementState> LocalSocialService::achievements() const {
    std::vector<AchievementState> out;
    if (!db_) return out;
    for (const SocialEntry& e : settings_.achievements) {
        AchievementState a{e};
        try {
            Statement row(db_->handle,
                          "SELECT progress, unlocked_at FROM achievements WHERE id = ?1");
            row.bind(1, e.id);
            if (row.step()) {
                a.progress = row.real(0);
                a.unlocked = !row.isNull(1);
                a.unlockedAt = a.unlocked ? row.integer(1) : 0;
            }
        } catch (const SqlError& err) {
            log::error(kLog, "cannot read achievement '{}': {}", e.id, err.what());
        }
        out.push_back(std::move(a));
    }
    return out;
}

std::vector<LeaderboardState> LocalSocialService::leaderboards() const {
    std::vector<LeaderboardState> out;
    if (!db_) return out;
    for (const SocialEntry& e : settings_.leaderboards) {
        LeaderboardState board{.entry = e, .best = {}, .posts = 0};
        try {
            Statement best(db_->handle,
                           "SELECT score, posted_at FROM scores WHERE leaderboard = ?1 "
                           "ORDER BY score DESC, posted_at ASC LIMIT ?2");
            best.bind(1, e.id).bind(2, std::int64_t{kBoardRows});
            while (best.step()) board.best.push_back({best.integer(0), best.integer(1)});
            Statement count(db_->handle, "SELECT count(*) FROM scores WHERE leaderboard = ?1");
            count.bind(1, e.id);
            if (count.step()) board.posts = static_cast<int>(count.integer(0));
        } catch (const SqlError& err) {
            log::error(kLog, "cannot read leaderboard '{}': {}", e.id, err.what());
        }
        out.push_back(std::move(board));
    }
    return out;
}

}  // namespace platform
