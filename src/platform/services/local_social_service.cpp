/*
 * Keeps one player's achievements and leaderboard scores in a local SQLite file, standing in for
 * an online game service. authenticate() opens the database and records the player; until it
 * succeeds, reports and screens are refused. Reports run through withDatabase(), which turns an
 * SqlError into a logged failure or, when the file is damaged, calls rebuild() and runs the work
 * once more. The const readers cannot repair anything, so they leave the damage in damageSeen_ for
 * the next update(). Each report or sign-in that was given a callback answers it through
 * deliverToGame(), with false for a refusal as well as for a failed write.
 */
#include "platform/services/local_social_service.hpp"

// Sections: the database (open, tables, move aside), sign-in, reports, the screens.

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/base/files.hpp"
#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/deliver.hpp"

namespace platform {

namespace {

constexpr const char* kLog = "Social";
// Milliseconds SQLite keeps retrying a locked file before it gives up with SQLITE_BUSY. The
// calling thread waits meanwhile, so a larger value can be felt as a stall. A busy file does not
// count as damaged and is never rebuilt.
constexpr int kBusyMs = 200;
/// The largest file opened as the service's database: a player's scores take a few KiB.
constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

// Run at every open, hence IF NOT EXISTS throughout. The CHECK holds player to a single row, which
// sign-in overwrites. A NULL unlocked_at means still locked, whatever the progress says. The index
// matches the filter and the score order of the query in leaderboards().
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

// Carries the SQLite result code beside the text, because the code decides what happens next:
// damaged() sends it to a rebuild, anything else goes to tellNotSaved() to be put into words.
struct SqlError : std::runtime_error {
    SqlError(int c, const std::string& what) : std::runtime_error(what), code(c) {}
    int code;
};

/// A prepared statement, finalised when it goes.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        // When this throws, the destructor does not run, but nothing leaks: SQLite leaves stmt_
        // null if it cannot prepare the text.
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw SqlError(sqlite3_errcode(db), sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, while the columns read below count from 0. SQLITE_TRANSIENT makes
    // SQLite take its own copy, so the string may go before the statement is stepped.
    Statement& bind(int i, const std::string& text) {
        sqlite3_bind_text(stmt_, i, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // With this overload and the double one side by side, a plain int argument is ambiguous and
    // does not compile; callers pass a std::int64_t.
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
        // An INSERT runs to its end in one step and returns false, so for writes the result says
        // nothing of success: failure comes only as the exception.
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw SqlError(rc, sqlite3_errmsg(db_));
    }
    std::int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }
    double real(int col) const { return sqlite3_column_double(stmt_, col); }
    // Ask this before integer(): SQLite reads a NULL as 0, which would pass for a real time.
    bool isNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }

  private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

void exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // The text belongs to SQLite and is freed before the throw, so it is copied first.
        const std::string what = message ? message : "unknown error";
        sqlite3_free(message);
        throw SqlError(sqlite3_errcode(db), what);
    }
}

bool damaged(int code) {
    // The low byte is the primary result code; the bits above it hold the extended one. For
    // example 267, a kind of SQLITE_CORRUPT, gives 267 & 0xff = 11, which is SQLITE_CORRUPT
    // itself.
    return (code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT;
}

/// Tells the player, once, that achievements and scores cannot be saved, as progress that
/// cannot be saved is told.
void tellNotSaved(int code) {
    // Without an engine, as in a bare test, there is no app to tell; the callers have logged the
    // failure already.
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
    // SQLite refuses to close a handle that still has unfinalised statements, so every Statement
    // must be gone before its Db is. A null handle is ignored.
    ~Db() { sqlite3_close(handle); }
};

namespace {

/// Opens `file` and makes its tables; throws SqlError.
sqlite3* openDatabase(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually hands back a handle even when opening fails. It holds the message and still
    // has to be closed; it is null only when there was no memory for it.
    if (rc != SQLITE_OK) {
        const std::string what = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw SqlError(rc, what);
    }
    sqlite3_busy_timeout(db, kBusyMs);
    try {
        // The first statement that reads the file tells a damaged one (SQLITE_NOTADB).
        exec(db, "PRAGMA journal_mode=WAL");
        // In WAL mode this syncs the log at every commit, so a report answered with true is not
        // lost to a power cut. The price is a disk sync per report.
        exec(db, "PRAGMA synchronous=FULL");
        exec(db, kSchema);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    return db;
}

/// What could still be read of a damaged database: every row up to the first that fails.
struct Salvage {
    struct Achievement {
        std::string id;
        double progress = 0.0;
        std::optional<std::int64_t> unlockedAt;
    };
    struct Score {
        std::string leaderboard;
        std::int64_t score = 0;
        std::int64_t postedAt = 0;
    };
    std::vector<Achievement> achievements;
    std::vector<Score> scores;
};

std::string columnText(sqlite3_stmt* stmt, int col) {
    const auto* text = sqlite3_column_text(stmt, col);
    // A NULL column comes back as a null pointer, from which a std::string must not be built.
    return text ? reinterpret_cast<const char*>(text) : "";
}

/// Reads the rows of `sql` into `add` until a row fails (a damaged page ends its table there).
void readWhatReads(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& add) {
    sqlite3_stmt* stmt = nullptr;
    // Errors are dropped on purpose: a table that cannot even be prepared simply adds no rows.
    // Finalising the null statement that leaves is harmless.
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW) add(stmt);
    sqlite3_finalize(stmt);
}

// Each table is read by its own query, so damage in achievements does not cost the scores. The
// player row is not collected, since authenticate() writes it anew. A null `db`, from a file that
// never opened, gives an empty result.
Salvage salvage(sqlite3* db) {
    Salvage out;
    if (!db) return out;
    readWhatReads(db, "SELECT id, progress, unlocked_at FROM achievements", [&](sqlite3_stmt* s) {
        Salvage::Achievement a{columnText(s, 0), sqlite3_column_double(s, 1), std::nullopt};
        if (sqlite3_column_type(s, 2) != SQLITE_NULL) a.unlockedAt = sqlite3_column_int64(s, 2);
        out.achievements.push_back(std::move(a));
    });
    readWhatReads(db, "SELECT leaderboard, score, posted_at FROM scores", [&](sqlite3_stmt* s) {
        out.scores.push_back(
            {columnText(s, 0), sqlite3_column_int64(s, 1), sqlite3_column_int64(s, 2)});
    });
    return out;
}

/// Writes what was read of the old file into the new one, in one transaction.
void restore(sqlite3* db, const Salvage& rows) {
    // One transaction makes the copy all or nothing and costs one disk sync instead of one per
    // row. If a row throws, COMMIT is not reached, and the caller closing the handle rolls
    // everything back.
    exec(db, "BEGIN");
    for (const Salvage::Achievement& a : rows.achievements) {
        // A damaged table may yield the same id twice. OR REPLACE lets the later row win, where a
        // plain INSERT would fail the whole restore.
        Statement put(db,
                      "INSERT OR REPLACE INTO achievements (id, progress, unlocked_at) "
                      "VALUES (?1, ?2, ?3)");
        put.bind(1, a.id).bind(2, a.progress);
        if (a.unlockedAt)
            put.bind(3, *a.unlockedAt);
        else
            put.bindNull(3);
        put.step();
    }
    for (const Salvage::Score& sc : rows.scores)
        Statement(db, "INSERT INTO scores (leaderboard, score, posted_at) VALUES (?1, ?2, ?3)")
            .bind(1, sc.leaderboard)
            .bind(2, sc.score)
            .bind(3, sc.postedAt)
            .step();
    exec(db, "COMMIT");
}

/// The damage a quick check finds in the open database; nothing when it is sound.
std::optional<std::string> damageFound(sqlite3* db) {
    std::string found;
    readWhatReads(db, "PRAGMA quick_check(5)", [&](sqlite3_stmt* s) {
        const std::string line = columnText(s, 0);
        // A sound file answers with the single row "ok". Otherwise each row names a problem, at
        // most 5 of them, joined as "first; second" to fit one log line.
        if (line != "ok") found += (found.empty() ? "" : "; ") + line;
    });
    if (found.empty()) return std::nullopt;
    std::replace(found.begin(), found.end(), '\n', ' ');
    return found;
}

/// Moves a damaged database (and its journal files) aside, under a name no other holds; returns
/// where it went.
std::filesystem::path moveAside(const std::filesystem::path& file) {
    std::filesystem::path target;
    for (int n = 0;; ++n) {
        target = file;
        // For a file scores.db this gives scores.db.corrupt-1700000000, and
        // scores.db.corrupt-1700000000-1 if that name is taken, as when two files are set aside
        // within one second.
        target += ".corrupt-" + std::to_string(unixNow()) + (n ? "-" + std::to_string(n) : "");
        if (!std::filesystem::exists(target)) break;
    }
    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    // The journal files must go along: SQLite finds them by name, and a -wal left behind would be
    // taken for the new database's own. They are often absent, since a clean close removes them.
    for (const char* companion : {"-wal", "-shm"}) {
        std::filesystem::path from = file;
        from += companion;
        std::filesystem::path to = target;
        to += companion;
        if (std::filesystem::exists(from)) std::filesystem::rename(from, to, ec);
    }
    return target;
}

}  // namespace

LocalSocialService::LocalSocialService(LocalSocialSettings settings)
    : settings_(std::move(settings)) {}

// Defaulted here, after Db is defined, so that destroying db_ can see Db's destructor and close
// the handle.
LocalSocialService::~LocalSocialService() = default;

bool LocalSocialService::open() {
    // Signing in again reuses the open database; the checks below run only when there is none.
    if (db_) return true;
    std::error_code ec;
    if (settings_.file.has_parent_path())
        std::filesystem::create_directories(settings_.file.parent_path(), ec);
    // As for the progress store: a folder, a pipe or a device is never opened (nor "moved aside").
    if (std::filesystem::exists(settings_.file, ec)) {
        const std::string why = files::whyNotReadable(settings_.file, kMaxFileBytes);
        if (!why.empty()) {
            log::error(kLog, "cannot open {}", why);
            // SQLite was not asked yet, so there is no code of its own to pass on; this one picks
            // the wording the player sees.
            tellNotSaved(SQLITE_CANTOPEN);
            return false;
        }
    }
    try {
        auto db = std::make_unique<Db>();
        db->handle = openDatabase(settings_.file);
        // Assigned only once the tables exist, yet before the damage check below, because
        // rebuild() reads the old rows through db_.
        db_ = std::move(db);
    } catch (const SqlError& e) {
        if (!damaged(e.code)) {
            log::error(kLog, "cannot open {}: {}", settings_.file.string(), e.what());
            tellNotSaved(e.code);
            return false;
        }
        // db_ is still null here, so rebuild() finds nothing to save and starts with empty tables.
        return rebuild(e.what());
    }
    // A sound header says nothing of the table pages behind it: a damaged one would fail every
    // report of this launch and every later one.
    if (auto damage = damageFound(db_->handle)) return rebuild(*damage);
    return true;
}

// The order matters: read the rows while the old handle is open, close it, move the file, and only
// then create a new one under the old name. On failure db_ stays null and the player has been
// told. No Statement on the old handle may be alive when this is called.
bool LocalSocialService::rebuild(const std::string& why) {
    // As the progress store does: what can still be read goes into a fresh file, the damaged
    // one is set aside for whoever wants to look at it, and the log says so once.
    const Salvage rows = salvage(db_ ? db_->handle : nullptr);
    db_.reset();
    const std::filesystem::path aside = moveAside(settings_.file);
    try {
        auto db = std::make_unique<Db>();
        db->handle = openDatabase(settings_.file);
        restore(db->handle, rows);
        db_ = std::move(db);
    } catch (const SqlError& e) {
        db_.reset();
        log::error(kLog, "{} was damaged ({}); moved aside as {}, but a new one cannot be made: {}",
                   settings_.file.string(), why, aside.string(), e.what());
        tellNotSaved(e.code);
        return false;
    }
    if (rows.achievements.empty() && rows.scores.empty())
        log::error(kLog, "{} was not a readable database ({}); moved aside as {}",
                   settings_.file.string(), why, aside.string());
    else
        log::error(kLog,
                   "{} was damaged ({}); moved aside as {}, and the {} achievement(s) and {} "
                   "score(s) that could still be read were kept",
                   settings_.file.string(), why, aside.string(), rows.achievements.size(),
                   rows.scores.size());
    return true;
}

// `work` may run twice, so it must be repeatable and must fetch db_->handle itself each time, as
// rebuild() replaces the handle. Damage on the first attempt leads to a rebuild and a second run;
// damage on the second is reported like any other error. Exceptions other than SqlError pass
// through.
bool LocalSocialService::withDatabase(const char* doing, const std::function<void()>& work) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            work();
            return true;
        } catch (const SqlError& e) {
            // Damage found now is handled as at sign-in, and the work done again on the new file.
            if (attempt == 0 && damaged(e.code) && rebuild(e.what())) continue;
            log::error(kLog, "{}: {}", doing, e.what());
            tellNotSaved(e.code);
            return false;
        }
    }
    return false;
}

// --- sign-in ----------------------------------------------------------------------------------

void LocalSocialService::authenticate(SocialCallback done) {
    const std::string doing = "sign-in not saved in " + settings_.file.string();
    const bool ok = open() && withDatabase(doing.c_str(), [&] {
                        Statement(db_->handle,
                                  "INSERT INTO player (id, name, signed_in_at) VALUES (1, ?1, ?2) "
                                  "ON CONFLICT (id) DO UPDATE SET name = ?1, signed_in_at = ?2")
                            .bind(1, settings_.playerName)
                            .bind(2, unixNow())
                            .step();
                    });
    // A failed repeat sign-in also signs the player out, even if an earlier one had worked.
    signedIn_ = ok;
    if (done) deliverToGame([done, ok] { done(ok); }, "social game service");
}

// --- reports ----------------------------------------------------------------------------------

bool LocalSocialService::knows(const std::vector<SocialEntry>& list, const std::string& id) const {
    return std::any_of(list.begin(), list.end(), [&](const SocialEntry& e) { return e.id == id; });
}

// The pointer leads into settings_.achievements and holds only while that list is left unchanged.
const SocialEntry* LocalSocialService::achievement(const std::string& id) const {
    for (const SocialEntry& e : settings_.achievements)
        if (e.id == id) return &e;
    return nullptr;
}

// Returns true only for the report that unlocks the achievement. With 60 stored, a report of 40
// keeps 60; a report of 100 stores 100 with the time and returns true; another 100 finds the time
// set, writes it back unchanged and returns false.
bool LocalSocialService::storeProgress(const SocialEntry& entry, double progress) {
    // NaN would slip through clamp, as its comparisons are all false, so it is replaced first.
    // Infinity becomes 0 too, not 100. Finite values are cut to the range: 140 becomes 100, -5
    // becomes 0.
    const double reported = std::clamp(std::isfinite(progress) ? progress : 0.0, 0.0, 100.0);
    double kept = 0.0;
    std::optional<std::int64_t> unlockedAt;
    {
        // The block finalises this read before the write below begins on the same connection.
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
        bool unlocked = false;
        const std::string doing = "achievement '" + achievementId + "' not saved";
        // `unlocked` is set only when storeProgress() returns, so an unlock that could not be
        // saved is not announced.
        ok = withDatabase(doing.c_str(), [&] { unlocked = storeProgress(*entry, progress); });
        if (unlocked && Engine::exists())
            engine().app().notify("Achievement unlocked: " + entry->title, 4.0);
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
        const std::string doing = "score for '" + leaderboardId + "' not saved";
        // Every post adds a row, even a lower or equal score; picking the best is left to
        // leaderboards(). A rerun after a rebuild does not post twice, because the first insert
        // failed.
        ok = withDatabase(doing.c_str(), [&] {
            Statement(db_->handle,
                      "INSERT INTO scores (leaderboard, score, posted_at) VALUES (?1, ?2, ?3)")
                .bind(1, leaderboardId)
                .bind(2, score)
                .bind(3, unixNow())
                .step();
        });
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

const char* LocalSocialService::screenUp() const {
    switch (screen_) {
        case SocialScreen::Achievements:
            return "the achievements screen";
        case SocialScreen::Leaderboards:
            return "the leaderboard screen";
        case SocialScreen::None:
            break;
    }
    return nullptr;
}

void LocalSocialService::update(double) {
    // The note is emptied before the rebuild, so one sighting leads to one attempt. The result can
    // be ignored: rebuild() has already logged a failure and told the player.
    if (auto damage = std::exchange(damageSeen_, std::nullopt)) rebuild(*damage);
    if (settings_.closeUnseen && screen_ != SocialScreen::None) {
        // Logged before closing, because screenUp() returns null once the screen is None.
        log::info(kLog, "{} closed by itself: nobody is there to close it", screenUp());
        closeScreen();
    }
}

void LocalSocialService::noteReadFailure(int code, const std::string& what,
                                         const std::string& doing) const {
    if (!damaged(code)) {
        log::error(kLog, "{}: {}", doing, what);
        return;
    }
    // The first message is kept until update() takes it; later reads usually fail for the same
    // damage. Other errors, such as a busy file, are only logged, and no rebuild follows.
    if (!damageSeen_) damageSeen_ = what;
}

std::vector<AchievementState> LocalSocialService::achievements() const {
    std::vector<AchievementState> out;
    if (!db_) return out;
    for (const SocialEntry& e : settings_.achievements) {
        // Every achievement in the settings is listed, in their order. One never reported, or
        // whose row cannot be read, keeps the starting values.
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
            noteReadFailure(err.code, err.what(), "cannot read achievement '" + e.id + "'");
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
            // Equal scores rank by age, the earlier post first: 500 at time 10, 700 at 30 and 500
            // at 20 come out as 700, 500 (10), 500 (20).
            Statement best(db_->handle,
                           "SELECT score, posted_at FROM scores WHERE leaderboard = ?1 "
                           "ORDER BY score DESC, posted_at ASC LIMIT ?2");
            best.bind(1, e.id).bind(2, std::int64_t{kBoardRows});
            while (best.step()) board.best.push_back({best.integer(0), best.integer(1)});
            // Counts all posts on the board, not just the rows listed, so it can exceed
            // kBoardRows. If only this query fails, the rows already read are still returned.
            Statement count(db_->handle, "SELECT count(*) FROM scores WHERE leaderboard = ?1");
            count.bind(1, e.id);
            if (count.step()) board.posts = static_cast<int>(count.integer(0));
        } catch (const SqlError& err) {
            noteReadFailure(err.code, err.what(), "cannot read leaderboard '" + e.id + "'");
        }
        out.push_back(std::move(board));
    }
    return out;
}

}  // namespace platform
