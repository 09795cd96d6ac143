/*
 * Keeps the game's values in a map and carries changes from there to one SQLite file. A read looks
 * in the scratch map first, if a session is on, then in values_; a commit changes values_, queues
 * the keys in unsaved_ and calls save, which empties the queue once the write has succeeded. The
 * kind of trouble a StoreFileError reports picks the way on: wait in memory, rebuild the file,
 * play on from what could be read, or throw. Once stopSaving has run, file_ is null and saving_
 * false, and later changes stay in memory.
 */
#include "platform/store/progress_store.hpp"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "platform/base/files.hpp"
#include "platform/base/log.hpp"
#include "platform/store/store_file.hpp"

namespace platform {

using store::FileContents;
using store::StoreFile;
using store::StoreFileError;
using store::Trouble;

namespace {

// Appends to the file name itself: "progress.db" and "-wal" give "progress.db-wal", where
// operator/ would name a file inside a folder called progress.db.
std::filesystem::path withSuffix(const std::filesystem::path& p, const std::string& suffix) {
    std::filesystem::path out = p;
    out += suffix;
    return out;
}

// SQLite keeps these next to the database; they belong to it and must move with it.
constexpr std::array<const char*, 3> kCompanions = {"-wal", "-shm", "-journal"};

// Looks at the path itself without following a link, so a link whose target is gone still counts
// as present. A path that cannot be examined counts as absent.
bool onDisk(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

// Folder errors that mean "nothing can be written here", not "this path cannot be a store".
bool meansUnwritable(const std::error_code& ec) {
    // Comparing with std::errc matches the system's own codes by meaning. An error outside these
    // three, such as a plain file standing where a folder should be, makes the constructor throw.
    return ec == std::errc::read_only_file_system || ec == std::errc::permission_denied ||
           ec == std::errc::no_space_on_device;
}

// Quotes strings, so that the log tells the int 5 from the string "5".
std::string shown(const ProgressStore::Value& v) {
    if (const auto* i = std::get_if<std::int32_t>(&v)) return std::to_string(*i);
    return "\"" + std::get<std::string>(v) + "\"";
}

/// Reads a file without writing or making anything. With a -wal beside it (a game has it open,
/// or stopped without closing it) the read goes through that journal, to see its latest saves;
/// without one, the main file holds everything and is read as it stands, so that not even the
/// journal's files are made. A folder where the journal's shared memory cannot be made is read
/// as it stands too.
FileContents readWithoutChanges(const std::filesystem::path& path) {
    if (onDisk(withSuffix(path, "-wal"))) {
        try {
            StoreFile file(path, StoreFile::Mode::ReadOnly);
            return file.read();
        } catch (const StoreFileError& e) {
            // Only a journal that cannot be used from here leads on to the plain read below; a
            // lock or damage goes to the caller.
            if (e.trouble != Trouble::Unwritable) throw;
        }
    }
    StoreFile file(path, StoreFile::Mode::Immutable);
    FileContents contents = file.read();
    std::error_code ec;
    const auto walBytes = std::filesystem::file_size(withSuffix(path, "-wal"), ec);
    // The size means something only when ec is clear: for a missing -wal, file_size returns the
    // largest uintmax_t. An empty -wal holds no saves and needs no warning.
    if (!ec && walBytes > 0) {
        log::warn(
            "Store",
            "progress store {}: its -wal file cannot be read from here; the latest saves in it "
            "are missing from what was read",
            path.string());
    }
    return contents;
}

}  // namespace

// --- batches and values ---------------------------------------------------------------------

void ProgressStore::Batch::setInt(std::string_view key, std::int32_t value) {
    // A key set twice stays in the batch twice. Changes are applied in order, so the later one
    // wins: 1 and then 2 for one key leaves 2.
    changes_.emplace_back(std::string(key), value);
}

void ProgressStore::Batch::setString(std::string_view key, std::string_view value) {
    changes_.emplace_back(std::string(key), std::string(value));
}

// The pointer leads into one of the maps. It stays good while other keys are added, but not past
// endScratch for a scratch value, so callers use it at once.
const ProgressStore::Value* ProgressStore::find(std::string_view key) const {
    if (scratch_) {
        if (const auto it = scratch_->find(key); it != scratch_->end()) return &it->second;
    }
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

std::int32_t ProgressStore::getInt(std::string_view key, std::int32_t fallback) const {
    const Value* value = find(key);
    if (!value) return fallback;
    // Kinds are not converted: a key holding the string "7" gives the fallback here, although
    // hasKey is true for it.
    if (const auto* v = std::get_if<std::int32_t>(value)) return *v;
    return fallback;
}

std::string ProgressStore::getString(std::string_view key, std::string_view fallback) const {
    const Value* value = find(key);
    if (!value) return std::string(fallback);
    if (const auto* v = std::get_if<std::string>(value)) return *v;
    return std::string(fallback);
}

bool ProgressStore::hasKey(std::string_view key) const {
    return find(key) != nullptr;
}

void ProgressStore::beginScratch() {
    assert(!scratch_ && "scratch sessions do not nest");
    // The engaged optional marks the session, not its contents: an empty map is enough to turn
    // commits away from the file.
    scratch_.emplace();
}

void ProgressStore::endScratch() {
    // The count is of keys, not of calls: one key set three times counts as 1. Without a session
    // this does nothing.
    if (scratch_ && !scratch_->empty())
        log::info("Store", "{} scratch change(s) thrown away", scratch_->size());
    scratch_.reset();
}

bool ProgressStore::setInt(std::string_view key, std::int32_t value) {
    Batch batch;
    batch.setInt(key, value);
    return commit(std::move(batch));
}

bool ProgressStore::setString(std::string_view key, std::string_view value) {
    Batch batch;
    batch.setString(key, value);
    return commit(std::move(batch));
}

void ProgressStore::apply(std::pair<std::string, Value> change) {
    // A key is queued once, at the place of its first change: a, b, a gives a, b. That loses
    // nothing, because save looks up the current value. The key is copied here before it may be
    // moved into values_ below.
    if (std::find(unsaved_.begin(), unsaved_.end(), change.first) == unsaved_.end())
        unsaved_.push_back(change.first);
    auto it = values_.find(change.first);
    if (it == values_.end())
        values_.emplace(std::move(change.first), std::move(change.second));
    else
        it->second = std::move(change.second);
}

bool ProgressStore::commit(Batch batch) {
    if (scratch_) {
        // Seen by every read until the session ends, never saved: the values waiting to be
        // saved from before stay as they were.
        for (auto& change : batch.changes_) (*scratch_)[change.first] = std::move(change.second);
        // True although nothing was written, so callers go on as they would after a real save.
        return true;
    }
    for (auto& change : batch.changes_) apply(std::move(change));
    // Writes the whole queue, so changes left over from earlier failed saves go into the same
    // transaction as this batch.
    return save(static_cast<int>(kSaveWait.count()), true);
}

// --- saving ---------------------------------------------------------------------------------

bool ProgressStore::save(int busyMs, bool asked) {
    // An empty queue counts as saved, even in a session that cannot write.
    if (unsaved_.empty()) return true;
    // The keys stay queued, so the destructor can still name what was lost.
    if (!saving_ || !file_) return false;
    // The rows only point into unsaved_ and values_, so neither may change until write returns.
    std::vector<std::pair<std::string_view, const Value*>> rows;
    rows.reserve(unsaved_.size());
    // The lookup needs no check: a key enters unsaved_ only along with an entry in values_, and
    // entries are not removed while keys are queued.
    for (const std::string& key : unsaved_) rows.emplace_back(key, &values_.find(key)->second);
    try {
        file_->write(rows, busyMs);
    } catch (const StoreFileError& e) {
        switch (e.trouble) {
            case Trouble::Locked:
                // The flag stays set until a write succeeds, so the warning comes once for a wait
                // and not on every frame's retry.
                if (!waitingForLock_) {
                    log::warn(
                        "Store",
                        "progress store {} is locked by another program: {} waits in memory and "
                        "is saved as soon as the lock is gone",
                        path_.string(), unsavedList());
                }
                waitingForLock_ = true;
                return false;
            case Trouble::Damaged:
                // Everything the game holds goes into the new file, this change included.
                rebuild(e.what());
                // rebuild leaves the queue empty only if the new file took every value.
                return unsaved_.empty();
            case Trouble::Unwritable:
                // A failed commit is logged each time; a failed retry, flush or close only when
                // the save before it had not failed in this way.
                if (asked || !failing_)
                    log::error("Store", "could not save progress {} to {}: {}", unsavedList(),
                               path_.string(), e.what());
                // file_ and saving_ are left alone here, unlike in stopSaving, so the next commit,
                // flush or close tries the whole queue again.
                failing_ = true;
                if (!noticeGiven_) {
                    noticeGiven_ = true;
                    notice_ = "Progress cannot be saved right now: " + store::plainReason(e.code) +
                              ". Play goes on; the game saves again once it can.";
                }
                return false;
        }
    }
    if (waitingForLock_ || failing_)
        log::info("Store", "progress store {}: the changes that waited are saved", path_.string());
    waitingForLock_ = failing_ = false;
    // Cleared only after write has returned without throwing; any earlier and a failed save would
    // drop its keys.
    unsaved_.clear();
    return true;
}

void ProgressStore::retryPending() {
    // A wait of 0 ms keeps a lock from holding up the frame.
    if (waitingForLock_) save(0, false);
}

bool ProgressStore::flush(std::chrono::milliseconds wait) {
    save(static_cast<int>(wait.count()), false);
    return unsaved_.empty();
}

std::string ProgressStore::unsavedList() const {
    // One key gives "key 'a'", two give "keys 'a', 'b'".
    std::string out = unsaved_.size() == 1 ? "key " : "keys ";
    for (std::size_t i = 0; i < unsaved_.size(); ++i) {
        if (i > 0) out += ", ";
        out += "'" + unsaved_[i] + "'";
    }
    return out;
}

std::optional<std::string> ProgressStore::takeNotice() {
    // The exchange empties notice_; a plain move would leave the optional engaged and the message
    // would be handed out again. noticeGiven_ stays set, so no second message follows.
    return std::exchange(notice_, std::nullopt);
}

// --- opening and closing --------------------------------------------------------------------

ProgressStore::ProgressStore(std::filesystem::path path, StoreAccess access)
    : path_(std::move(path)), access_(access) {
    const std::filesystem::path folder = path_.parent_path();
    // A bare file name has an empty parent path and needs no folder. ReadOnly skips this step
    // because it must not create anything.
    if (access_ == StoreAccess::ReadWrite && !folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec && !meansUnwritable(ec)) {
            throw std::runtime_error(
                fmt::format("cannot create folder {} for the progress store: {}", folder.string(),
                            ec.message()));
        }
        if (ec) {
            stopSaving(ec.message(),
                       fmt::format("cannot create folder {} for the progress store ({}): playing "
                                   "with empty progress that is not saved",
                                   folder.string(), ec.message()));
            // Returns without opening: values_ is empty and file_ null, so reads give fallbacks
            // and changes live in memory.
            return;
        }
    }
    open();
}

ProgressStore::~ProgressStore() {
    if (access_ == StoreAccess::ReadWrite && !unsaved_.empty()) {
        // When saving has stopped, save returns at once, so only a session that can still write
        // may spend the close wait here.
        save(static_cast<int>(kCloseWait.count()), false);
        if (!unsaved_.empty()) {
            std::string lost;
            for (const std::string& key : unsaved_)
                lost += (lost.empty() ? "" : ", ") + key + "=" + shown(values_.find(key)->second);
            log::error("Store", "progress store {}: closing with {} change(s) not saved: {}",
                       path_.string(), unsaved_.size(), lost);
        }
    }
}

std::filesystem::path ProgressStore::defaultPath() {
    std::filesystem::path base;
    // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The test for a leading slash also turns away an empty value.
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
    // With no home folder found, base is empty and the result is relative to the working folder:
    // stunt-trials/progress.db.
    return base / "stunt-trials" / "progress.db";
}

void ProgressStore::open() {
    // Only a regular file of a store's size is opened: a folder, a pipe (it would hold the launch)
    // or a device (/dev/zero reads as a damaged store, which would then be "moved aside") is
    // refused before SQLite sees it, and so is a file larger than any store the game writes.
    std::error_code ec;
    // A path that does not exist yet passes, so that a first launch can create the file.
    if (std::filesystem::exists(path_, ec)) {
        const std::string why = files::whyNotReadable(path_, kMaxFileBytes);
        if (!why.empty()) throw std::runtime_error("progress store " + why);
    }
    if (access_ == StoreAccess::ReadOnly)
        readWithoutWriting();
    else
        openReadWrite();
}

void ProgressStore::openReadWrite() {
    // Tells a failure before the values were loaded from one after it: the first needs another way
    // to read the file, the second can keep values_.
    bool read = false;
    try {
        file_ = std::make_unique<StoreFile>(path_, StoreFile::Mode::ReadWrite);
        // Asked before the rows are read, so a file that cannot be written goes to openForReading
        // with read still false.
        file_->requireWritable();
        FileContents contents = file_->read();
        values_ = std::move(contents.values);
        read = true;
        // values_ already holds the rows that could be read, and rebuild writes those into the new
        // file.
        if (contents.unsound) return rebuild(*contents.unsound);
        file_->prepareForSaves();
    } catch (const StoreFileError& e) {
        switch (e.trouble) {
            case Trouble::Locked:
                // Taking it for empty would overwrite the player's progress with less.
                file_.reset();
                throw std::runtime_error(
                    fmt::format("cannot read progress store {}: {}", path_.string(), e.what()));
            case Trouble::Damaged:
                // Damage met before the read finished finds values_ empty, so the new store starts
                // empty; damage met after it keeps the values.
                return rebuild(e.what());
            case Trouble::Unwritable:
                if (!read) return openForReading(e.what(), store::plainReason(e.code));
                stopSaving(store::plainReason(e.code),
                           fmt::format("progress store {} cannot be saved ({}): playing on with "
                                       "the {} values read from it; what changes now is lost "
                                       "when the game closes",
                                       path_.string(), e.what(), values_.size()));
                return;
        }
    }
}

void ProgressStore::openForReading(const std::string& whyNotWritable, const std::string& reason) {
    // Closes the read-write connection before the same file is opened in another mode.
    file_.reset();
    values_.clear();
    std::string also;
    if (onDisk(path_)) {
        try {
            FileContents contents = readWithoutChanges(path_);
            values_ = std::move(contents.values);
            if (contents.unsound) also = "; it is damaged as well (" + *contents.unsound + ")";
        } catch (const StoreFileError& e) {
            // Nothing can be read: there is no progress to play with, and nothing to protect.
            if (e.trouble != Trouble::Damaged) {
                throw std::runtime_error(
                    fmt::format("cannot read progress store {}: {}", path_.string(), e.what()));
            }
            also = "; it is not a readable store either (" + std::string(e.what()) +
                   ") and cannot be moved aside";
        }
    }
    stopSaving(reason, fmt::format("progress store {} cannot be saved ({}){}: playing on with the "
                                   "{} values read from it; what changes now is lost when the "
                                   "game closes",
                                   path_.string(), whyNotWritable, also, values_.size()));
}

void ProgressStore::readWithoutWriting() {
    // Set before the early return, so canSave() is false on every path through here.
    saving_ = false;
    if (!onDisk(path_)) return;  // nothing saved yet: nothing to show, and no file made
    try {
        FileContents contents = readWithoutChanges(path_);
        values_ = std::move(contents.values);
        // Unsound but readable is no error here: the rows are kept and damage() tells why they may
        // be incomplete.
        if (contents.unsound) damage_ = *contents.unsound;
    } catch (const StoreFileError& e) {
        if (e.trouble != Trouble::Damaged) {
            throw std::runtime_error(
                fmt::format("cannot read progress store {}: {}", path_.string(), e.what()));
        }
        throw std::runtime_error(
            fmt::format("progress store {} is not a readable store ({}); "
                        "left as it is",
                        path_.string(), e.what()));
    }
}

void ProgressStore::rebuild(const std::string& why) {
    // Has to come before the reset, which destroys the StoreFile. The file must be closed before
    // it is renamed, since SQLite does not allow for a database moved while open.
    if (file_) file_->keepAsItIs();
    file_.reset();
    std::filesystem::path aside;
    try {
        aside = moveAside();
    } catch (const std::exception& e) {
        // No new store is opened, because the bad file or one of its journals may still be at
        // path_.
        stopSaving("its file is damaged",
                   fmt::format("progress store {} is not a sound store ({}) and {}; playing on "
                               "with the {} values the game holds, not saved",
                               path_.string(), why, e.what(), values_.size()));
        return;
    }
    try {
        file_ = std::make_unique<StoreFile>(path_, StoreFile::Mode::ReadWrite);
        file_->prepareForSaves();
        // The queue can go because the rows below cover all of values_, queued changes included;
        // the catch puts the keys back if the write fails.
        unsaved_.clear();
        std::vector<std::pair<std::string_view, const Value*>> rows;
        for (const auto& [key, value] : values_) rows.emplace_back(key, &value);
        if (!rows.empty()) file_->write(rows, StoreFile::kOpenBusyMs);
    } catch (const StoreFileError& e) {
        file_.reset();
        for (const auto& [key, value] : values_) {
            // Nothing is known to be in the new file, so every key counts as unsaved. A failure
            // before the clear leaves older keys queued, hence the search: b queued with a and b
            // held gives b, a.
            if (std::find(unsaved_.begin(), unsaved_.end(), key) == unsaved_.end())
                unsaved_.push_back(key);
        }
        stopSaving(store::plainReason(e.code),
                   fmt::format("progress store {} is not a sound store ({}); it was moved aside "
                               "to {}, but a new store cannot be made in its place ({}): playing "
                               "on with the {} values the game holds, not saved",
                               path_.string(), why, aside.string(), e.what(), values_.size()));
        return;
    }
    waitingForLock_ = failing_ = false;
    if (values_.empty()) {
        log::error(
            "Store",
            "progress store {} is not a readable store ({}); moved it aside to {} and starting "
            "with empty progress",
            path_.string(), why, aside.string());
    } else {
        log::error(
            "Store",
            "progress store {} is not a sound store ({}); moved it aside to {} and wrote the {} "
            "values the game holds into a new one",
            path_.string(), why, aside.string(), values_.size());
    }
}

std::filesystem::path ProgressStore::moveAside() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count();
    const std::filesystem::path first = withSuffix(path_, ".corrupt-" + std::to_string(seconds));
    // Two bad files within one second must not land on the same name: rename would replace the
    // first one and lose it.
    std::filesystem::path target = first;
    for (int n = 2;; ++n) {
        // The journal names are checked too, or this file's -wal could replace one kept from an
        // earlier bad file.
        bool taken = onDisk(target);
        for (const char* companion : kCompanions)
            taken = taken || onDisk(withSuffix(target, companion));
        if (!taken) break;
        // Built from first, not from target, so the numbers do not pile up: .corrupt-1000, then
        // .corrupt-1000-2, then .corrupt-1000-3.
        target = withSuffix(first, "-" + std::to_string(n));
    }

    std::error_code ec;
    std::filesystem::rename(path_, target, ec);
    // If the rename failed because the file is gone, there is nothing left to protect, and its
    // journals are still moved.
    if (ec && onDisk(path_)) {
        throw std::runtime_error(
            fmt::format("could not be moved aside to {}: {}", target.string(), ec.message()));
    }
    // SQLite drops journals it has no use for when it closes; any still here belong to the bad
    // file and must not be replayed into the new store.
    for (const char* companion : kCompanions) {
        const std::filesystem::path from = withSuffix(path_, companion);
        if (!onDisk(from)) continue;
        // The journal takes the new main file's name plus its own suffix, which is where SQLite
        // looks for it, so the file set aside can still be opened with it.
        std::filesystem::rename(from, withSuffix(target, companion), ec);
        if (ec) {
            // The exception makes rebuild stop saving, so no new store is created beside the old
            // journal.
            throw std::runtime_error(
                fmt::format("was moved aside to {}, but its {} file could "
                            "not follow: {}",
                            target.string(), companion, ec.message()));
        }
    }
    return target;
}

void ProgressStore::stopSaving(const std::string& reason, const std::string& logLine) {
    file_.reset();
    saving_ = false;
    // Passed as an argument, so braces in a path are printed and not read as a format.
    log::error("Store", "{}", logLine);
    // The log line is written every time, but the player hears of it once, and not at all with
    // ReadOnly, where not saving is expected.
    if (!noticeGiven_ && access_ == StoreAccess::ReadWrite) {
        noticeGiven_ = true;
        notice_ = "Progress cannot be saved: " + reason +
                  ". Play goes on, but what changes now is lost when the game closes.";
    }
}

}  // namespace platform
