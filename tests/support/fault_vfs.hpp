#pragma once
// An SQLite file layer wrapped around the default one, and made the default while it lives: it
// counts the syncs each file gets and can play a disk or a folder that lets the game down (a
// full disk, a read-only folder), which tests cannot set up for real when they run as root.
//
// Connections opened while it lives use it; it must outlive them. One at a time.

#include <cstdint>
#include <optional>
#include <string_view>

namespace testing_support {

class FaultVfs {
  public:
    FaultVfs();
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    /// From now on the folder acts read-only: files opened for writing open for reading only,
    /// and no new file (a journal, a new store) can be made.
    void setReadOnlyFolder(bool readOnly);
    /// The disk has this many bytes left for files to grow into; nullopt: no limit. Writes that
    /// would grow a file past it fail as on a full disk.
    void setFreeBytes(std::optional<std::int64_t> bytes);
    /// Syncs of files whose name ends with `suffix` ("-wal", ".db") since the last reset.
    int syncs(std::string_view suffix) const;
    void resetSyncs();
};

}  // namespace testing_support
