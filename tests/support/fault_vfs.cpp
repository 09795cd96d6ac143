/*
 * Registers an SQLite file layer that hands its work to the layer that was the default before,
 * stepping in at open, write, sync and the mapping of shared memory. The constructor makes the
 * shared State and registers the layer; vfsOpen then sets up a File for each file SQLite opens,
 * and its method table leads later calls to the file functions here. The setters change State
 * under its mutex and those functions look at it on each call, so a fault can begin while
 * connections are open. Connections must be closed before the destructor runs, because their
 * methods reach through the State it deletes.
 */
#include "support/fault_vfs.hpp"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cassert>
#include <map>
#include <mutex>
#include <new>
#include <string>

namespace testing_support {

namespace {

// What the one live FaultVfs plays; the file methods below read it.
struct State {
    // Guards the fault settings and the sync counts. The real layer's pointer is set before
    // registration and read without the lock.
    std::mutex mutex;
    sqlite3_vfs* real = nullptr;
    bool readOnlyFolder = false;
    std::optional<std::int64_t> freeBytes;
    std::map<std::string, int> syncs;  // by file name
};

// SQLite calls plain functions, so they find their data through this pointer; it is set exactly
// while a FaultVfs lives.
State* state = nullptr;
// Static because SQLite keeps the address itself for as long as the layer is registered.
sqlite3_vfs vfs{};

// Our file: the methods pointer first, as SQLite expects, then the real file's storage (two
// pointers in, so it stays aligned for the real file's own pointers).
struct File {
    // Must stay the first member: SQLite knows the file by this address, and ours() casts it back
    // to File.
    sqlite3_file base;
    // A raw pointer, since SQLite provides plain memory and runs no constructors in it. Made by a
    // successful vfsOpen, deleted by fileClose.
    std::string* name;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File& ours(sqlite3_file* f) {
    return *reinterpret_cast<File*>(f);
}

// Missing files give -1, which keeps them apart from an empty file of size 0.
std::int64_t sizeOnDisk(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

// Takes `growth` bytes from the free space; false when the disk has not got them.
bool takeSpace(std::int64_t growth) {
    // Check and subtraction share one lock, so two writers cannot spend the same bytes.
    std::lock_guard lock(state->mutex);
    // Overwriting bytes a file already has costs nothing.
    if (!state->freeBytes || growth <= 0) return true;
    // A refusal takes nothing: with 4096 bytes free, a growth of 8192 fails and 4096 remain.
    if (growth > *state->freeBytes) return false;
    *state->freeBytes -= growth;
    return true;
}

int fileClose(sqlite3_file* f) {
    File& file = ours(f);
    // The real file closes first; the name goes whatever the result. The memory of File itself
    // belongs to SQLite.
    const int rc = file.real()->pMethods->xClose(file.real());
    delete file.name;
    return rc;
}
int fileRead(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset) {
    return ours(f).real()->pMethods->xRead(ours(f).real(), buf, amount, offset);
}
int fileWrite(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
    sqlite3_file* real = ours(f).real();
    sqlite3_int64 size = 0;
    // When the size cannot be read, the whole extent up to the end of the write counts as growth.
    if (real->pMethods->xFileSize(real, &size) != SQLITE_OK) size = 0;
    // Only the part past the present end counts. In a file of 4096 bytes, writing 4096 at offset
    // 4096 takes 4096, while the same write at offset 0 takes none.
    if (!takeSpace(offset + amount - size)) return SQLITE_FULL;
    return real->pMethods->xWrite(real, buf, amount, offset);
}
// Shrinking a file does not add to the free bytes; setFreeBytes alone can raise them.
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return ours(f).real()->pMethods->xTruncate(ours(f).real(), size);
}
int fileSync(sqlite3_file* f, int flags) {
    {
        // Counted before the real sync, so one that fails counts as well. The block ends the lock
        // before the slow disk work.
        std::lock_guard lock(state->mutex);
        ++state->syncs[*ours(f).name];
    }
    return ours(f).real()->pMethods->xSync(ours(f).real(), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    return ours(f).real()->pMethods->xFileSize(ours(f).real(), size);
}
int fileLock(sqlite3_file* f, int level) {
    return ours(f).real()->pMethods->xLock(ours(f).real(), level);
}
int fileUnlock(sqlite3_file* f, int level) {
    return ours(f).real()->pMethods->xUnlock(ours(f).real(), level);
}
int fileCheckReservedLock(sqlite3_file* f, int* out) {
    return ours(f).real()->pMethods->xCheckReservedLock(ours(f).real(), out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
    return ours(f).real()->pMethods->xFileControl(ours(f).real(), op, arg);
}
int fileSectorSize(sqlite3_file* f) {
    return ours(f).real()->pMethods->xSectorSize(ours(f).real());
}
int fileDeviceCharacteristics(sqlite3_file* f) {
    return ours(f).real()->pMethods->xDeviceCharacteristics(ours(f).real());
}
int fileShmMap(sqlite3_file* f, int region, int regionSize, int extend, void volatile** out) {
    File& file = ours(f);
    // SQLite's unix layer keeps a database's shared memory under this name.
    const std::string shm = *file.name + "-shm";
    const std::int64_t have = sizeOnDisk(shm);
    bool readOnly = false;
    {
        std::lock_guard lock(state->mutex);
        readOnly = state->readOnlyFolder;
    }
    // The shared memory is a file next to the database: it cannot be made in a read-only
    // folder, and growing it takes disk space.
    if (readOnly && have < 0) return SQLITE_READONLY_CANTINIT;
    // Regions are numbered from 0, so region 1 of 32768 bytes needs a file of 65536; with 32768
    // there already, 32768 are taken. A missing file's -1 counts as 0, and the cast keeps the
    // product from overflowing int. Without `extend` no space is asked for.
    if (extend && !takeSpace(static_cast<std::int64_t>(region + 1) * regionSize -
                             std::max<std::int64_t>(have, 0)))
        return SQLITE_IOERR_SHMSIZE;
    return file.real()->pMethods->xShmMap(file.real(), region, regionSize, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return ours(f).real()->pMethods->xShmLock(ours(f).real(), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f) {
    ours(f).real()->pMethods->xShmBarrier(ours(f).real());
}
int fileShmUnmap(sqlite3_file* f, int deleteFlag) {
    return ours(f).real()->pMethods->xShmUnmap(ours(f).real(), deleteFlag);
}
int fileFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return ours(f).real()->pMethods->xFetch(ours(f).real(), offset, amount, out);
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
    return ours(f).real()->pMethods->xUnfetch(ours(f).real(), offset, p);
}

// The entries are matched by position, so they must keep the order of SQLite's struct. Version 3
// is what makes SQLite look at the last two, the fetch methods.
const sqlite3_io_methods kMethods = {
    3,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    fileShmMap,
    fileShmLock,
    fileShmBarrier,
    fileShmUnmap,
    fileFetch,
    fileUnfetch,
};

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File& file = ours(f);
    file.base.pMethods = nullptr;  // SQLite closes nothing when the open fails
    // SQLite passes a null name for a temporary file; the empty path then exempts it from the
    // read-only rules.
    const std::string path = name ? name : "";
    bool readOnly = false;
    {
        std::lock_guard lock(state->mutex);
        readOnly = state->readOnlyFolder;
    }
    if (readOnly && !path.empty()) {
        const bool exists = sizeOnDisk(path) >= 0;
        // The kind of file decides which error a refused creation gives.
        const bool journal =
            flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL | SQLITE_OPEN_SUPER_JOURNAL);
        // As the unix layer answers in a folder it may not write to.
        if (!exists && (flags & SQLITE_OPEN_CREATE))
            return journal ? SQLITE_READONLY_DIRECTORY : SQLITE_CANTOPEN;
        // An existing file still opens, but for reading: the create flag goes too, as it has no
        // meaning without writing.
        if (flags & SQLITE_OPEN_READWRITE)
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    // Passes SQLite's own name pointer, not the copy: it stays valid until the close and may carry
    // URI parameters behind the text.
    const int rc = state->real->xOpen(state->real, name, file.real(), flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    // Made after the real open succeeded, since fileClose, which frees it, is not called for a
    // failed open.
    file.name = new std::string(path);
    file.base.pMethods = &kMethods;
    return SQLITE_OK;
}

int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    // The real layer gets its own sqlite3_vfs, here and in the functions below, because it may
    // look up its private data there.
    return state->real->xDelete(state->real, name, syncDir);
}
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return state->real->xAccess(state->real, name, flags, out);
}
int vfsFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return state->real->xFullPathname(state->real, name, n, out);
}
void* vfsDlOpen(sqlite3_vfs*, const char* name) {
    return state->real->xDlOpen(state->real, name);
}
void vfsDlError(sqlite3_vfs*, int n, char* out) {
    state->real->xDlError(state->real, n, out);
}
void (*vfsDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return state->real->xDlSym(state->real, handle, symbol);
}
void vfsDlClose(sqlite3_vfs*, void* handle) {
    state->real->xDlClose(state->real, handle);
}
int vfsRandomness(sqlite3_vfs*, int n, char* out) {
    return state->real->xRandomness(state->real, n, out);
}
int vfsSleep(sqlite3_vfs*, int micros) {
    return state->real->xSleep(state->real, micros);
}
int vfsCurrentTime(sqlite3_vfs*, double* out) {
    return state->real->xCurrentTime(state->real, out);
}
int vfsGetLastError(sqlite3_vfs*, int n, char* out) {
    return state->real->xGetLastError(state->real, n, out);
}
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return state->real->xCurrentTimeInt64(state->real, out);
}

}  // namespace

FaultVfs::FaultVfs() {
    assert(!state && "one FaultVfs at a time");
    state = new State;
    // A null name asks for the default layer. This has to come before our registration, or the
    // layer would find itself and call itself without end.
    state->real = sqlite3_vfs_find(nullptr);
    // The static is used again by the next FaultVfs, so whatever the last registration left in it
    // is wiped.
    vfs = sqlite3_vfs{};
    vfs.iVersion = 2;
    // SQLite allocates this many bytes for each file: our File and, right behind it, the real
    // layer's part that File::real() points to.
    vfs.szOsFile = static_cast<int>(sizeof(File)) + state->real->szOsFile;
    vfs.mxPathname = state->real->mxPathname;
    vfs.zName = "stunt-fault";
    vfs.xOpen = vfsOpen;
    vfs.xDelete = vfsDelete;
    vfs.xAccess = vfsAccess;
    vfs.xFullPathname = vfsFullPathname;
    vfs.xDlOpen = vfsDlOpen;
    vfs.xDlError = vfsDlError;
    vfs.xDlSym = vfsDlSym;
    vfs.xDlClose = vfsDlClose;
    vfs.xRandomness = vfsRandomness;
    vfs.xSleep = vfsSleep;
    vfs.xCurrentTime = vfsCurrentTime;
    vfs.xGetLastError = vfsGetLastError;
    vfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    // The 1 makes it the default, so code that names no layer gets it.
    sqlite3_vfs_register(&vfs, 1);
}

FaultVfs::~FaultVfs() {
    // Unregister first, then make the real layer the default again, and delete the state last:
    // nothing can open through this layer once its state is gone.
    sqlite3_vfs_unregister(&vfs);
    sqlite3_vfs_register(state->real, 1);
    delete state;
    state = nullptr;
}

void FaultVfs::setReadOnlyFolder(bool readOnly) {
    std::lock_guard lock(state->mutex);
    // Read at the next open or shared-memory mapping; a file already open for writing stays so.
    state->readOnlyFolder = readOnly;
}

void FaultVfs::setFreeBytes(std::optional<std::int64_t> bytes) {
    std::lock_guard lock(state->mutex);
    // Replaces the remaining amount and does not add to it: after 10000, a growth of 4096 leaves
    // 5904.
    state->freeBytes = bytes;
}

int FaultVfs::syncs(std::string_view suffix) const {
    std::lock_guard lock(state->mutex);
    int total = 0;
    // Sums over the matching files: with 2 syncs of "a.db" and 1 of "b.db", ".db" gives 3.
    // "a.db-wal" ends otherwise and is not among them.
    for (const auto& [name, count] : state->syncs)
        if (name.ends_with(suffix)) total += count;
    return total;
}

void FaultVfs::resetSyncs() {
    std::lock_guard lock(state->mutex);
    state->syncs.clear();
}

}  // namespace testing_support
