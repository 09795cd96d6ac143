#pragma once
// The progress store: everything the game remembers between scenes and launches.
//
// One SQLite file (WAL journal, synchronous=FULL). Reads come from an in-memory copy loaded when
// the store opens, so a read never touches the disk, and a change is visible to the next read at
// once. Changes that belong together go in one transaction, all or nothing.
//
// What happens when the file or the disk lets the game down:
// - a file that is not a sound store is moved aside as "<file>.corrupt-<unix time>" with its
//   -wal, -shm and -journal, and a new store takes its place: with every value the game holds
//   when the damage shows on a save, or with what could be read when it shows at opening
//   (nothing, for a file that is not a store at all). Logged once each time.
// - another process holding the file locked: the save waits a few milliseconds at most, then
//   the changes wait in memory and are retried every frame (retryPending) until they are on disk;
//   closing the store waits a bounded time for them and logs any it could not write.
// - a read-only folder or a full disk: the game starts with what can be read and keeps playing;
//   the store says once (log, and takeNotice for the screen) that progress cannot be saved.
//
// Ints are 32-bit signed, keys are case-sensitive, a key holds one kind of value at a time and
// reading it as the other kind gives the fallback. The game never deletes keys.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

namespace store {
class StoreFile;
}

/// How a store uses its file.
enum class StoreAccess {
    ReadWrite,  ///< the game: creates the file, saves, sets a damaged file aside
    ReadOnly,   ///< a look at the file: never creates, writes, moves or repairs anything
};

class ProgressStore {
  public:
    using Value = std::variant<std::int32_t, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    /// Changes collected for one transaction, in the order they are made.
    class Batch {
      public:
        void setInt(std::string_view key, std::int32_t value);
        void setString(std::string_view key, std::string_view value);

      private:
        friend class ProgressStore;
        std::vector<std::pair<std::string, Value>> changes_;
    };

    /// Opens (or, for ReadWrite, creates) the store at `path` and its missing parent folders.
    /// Throws std::runtime_error only when nothing can be had at `path`: it names a folder, a
    /// pipe, a device or a file over kMaxFileBytes, or lies under a file, another process keeps
    /// the file locked beyond the wait, the disk will not read it; and with ReadOnly, when the
    /// file is not a readable store.
    explicit ProgressStore(std::filesystem::path path, StoreAccess access = StoreAccess::ReadWrite);
    /// Writes what still waits, waiting at most kCloseWait for a lock; logs what it could not.
    ~ProgressStore();
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    /// The default location: $XDG_DATA_HOME/stunt-trials/progress.db, or
    /// ~/.local/share/stunt-trials/progress.db when XDG_DATA_HOME is unset.
    static std::filesystem::path defaultPath();

    std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const;
    std::string getString(std::string_view key, std::string_view fallback = "") const;
    bool hasKey(std::string_view key) const;

    /// One change; see commit. True when it is on disk as this returns.
    bool setInt(std::string_view key, std::int32_t value);
    bool setString(std::string_view key, std::string_view value);

    /// Calls `fill` with an empty batch, then commits what it collected.
    template <class Fill>
    bool transaction(Fill&& fill) {
        Batch batch;
        fill(batch);
        return commit(std::move(batch));
    }

    /// Applies the whole batch to the in-memory copy at once, then saves it in one transaction.
    /// True when it is durable as this returns. When it is not, the in-memory copy still holds
    /// the whole batch (the game has shown the player the change and goes on from it), and the
    /// batch stays queued to be saved whole with the next save, retry or close; the failure is
    /// logged.
    bool commit(Batch batch);

    /// Saves the changes waiting for another process's lock, without waiting. Cheap when none
    /// wait; the engine calls it once a frame.
    void retryPending();
    /// Saves what waits, waiting up to `wait` for a lock. True when nothing waits any more.
    bool flush(std::chrono::milliseconds wait);

    /// Keys whose in-memory value is not on disk yet.
    std::size_t unsavedCount() const { return unsaved_.size(); }
    /// False once the store knows it cannot save this session (read-only folder, full disk at
    /// launch, a damaged file that could not be replaced, ReadOnly access).
    bool canSave() const { return saving_; }
    /// Why the file opened with ReadOnly access is not sound although its rows read (empty when
    /// it is sound). The values are the rows that could be read.
    const std::string& damage() const { return damage_; }

    /// A scratch session: from now on changes are seen by every read but never saved, and
    /// endScratch() throws them away (a replay rides a run through the real game without
    /// leaving a trace in the player's progress). Changes that waited to be saved before it
    /// began are saved as usual, with the values they had.
    void beginScratch();
    void endScratch();
    bool inScratch() const { return scratch_.has_value(); }

    /// The message for the player that progress cannot be saved, handed out once.
    std::optional<std::string> takeNotice();

    /// Every key with its value, sorted by key (for "store dump" and tests); a scratch session's
    /// changes are not among them.
    const Values& all() const { return values_; }
    const std::filesystem::path& path() const { return path_; }

    /// The largest file opened as a store: the game's keys take a few KiB.
    static constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;
    /// How long a save waits for another process's lock before its changes wait in memory.
    static constexpr std::chrono::milliseconds kSaveWait{4};
    /// How long closing the store waits for a lock so that nothing waiting is lost.
    static constexpr std::chrono::milliseconds kCloseWait{2000};

  private:
    void open();
    void openReadWrite();
    /// The file cannot be written: plays on with what can be read from it, never saving.
    void openForReading(const std::string& whyNotWritable, const std::string& reason);
    void readWithoutWriting();
    /// Sets the file aside and writes everything the game holds into a new one.
    void rebuild(const std::string& why);
    std::filesystem::path moveAside();
    void stopSaving(const std::string& reason, const std::string& logLine);
    void apply(std::pair<std::string, Value> change);
    const Value* find(std::string_view key) const;
    bool save(int busyMs, bool asked);
    std::string unsavedList() const;

    std::filesystem::path path_;
    StoreAccess access_;
    std::unique_ptr<store::StoreFile> file_;
    Values values_;
    std::vector<std::string> unsaved_;  // keys to write, in the order they changed
    bool saving_ = true;                // false: this session never writes again
    bool waitingForLock_ = false;
    bool failing_ = false;  // the last save failed for a reason other than a lock
    bool noticeGiven_ = false;
    std::optional<std::string> notice_;
    std::string damage_;
    std::optional<Values> scratch_;
};

}  // namespace platform
