#pragma once
// Reading and writing the files the game keeps and is given (settings, levels, courses,
// vehicles, replays, input files, proofs), one way for all of them.
//
// Reading takes a regular file only, and at most a cap of bytes: a folder, a pipe, a device or a
// socket is refused with a message that says so, and is never opened in a way that could wait
// (a pipe with no writer) or read without end (/dev/zero, a link to it).
//
// Writing never goes through a name an outsider could have planted: the new contents go into a
// file made exclusively beside the target (mkstemp: O_CREAT | O_EXCL, a link in its place is
// never followed), are synced, renamed over the target, and the folder is synced, so that after
// a power loss the target is either the old file or the new one, whole.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace platform::files {

/// A file that cannot be read or written; the message names the file and says why in words a
/// player understands ("is a folder", "is a device", "is larger than 1 MiB"). `reason` is the
/// why alone ("the disk is full"), for a notice.
struct FileError : std::runtime_error {
    explicit FileError(const std::string& what, std::string why = {})
        : std::runtime_error(what), reason(why.empty() ? what : std::move(why)) {}
    std::string reason;
};

/// A failed call's errno in a player's words: "the disk is full", "the folder is read-only".
std::string plainReason(int error);

/// Why `file` cannot be read as a regular file of at most `maxBytes`, or "" when it can (as far
/// as its status tells, before it is opened). A missing file says "does not exist".
std::string whyNotReadable(const std::filesystem::path& file, std::uintmax_t maxBytes);

/// The whole of regular file `file`, at most `maxBytes` of it. Throws FileError for a missing
/// file, a folder, anything but a regular file (checked again on what was opened), a larger file
/// or a failing read.
std::string readFile(const std::filesystem::path& file, std::size_t maxBytes);

/// "1 MiB", "64 MiB", "512 KiB": a cap as the messages say it.
std::string sizeText(std::uintmax_t bytes);

/// New contents for `target`, written whole and synced into an exclusively made file beside it
/// (in the same folder, so the rename stays on one file system). commit() puts it in place;
/// a staged file that is never committed is removed when it goes.
class StagedFile {
  public:
    /// Makes the folder when missing, writes and syncs `bytes`. Throws FileError (a full disk, a
    /// read-only folder); nothing is left behind then.
    StagedFile(std::filesystem::path target, std::string_view bytes);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    /// Renames the new file over the target and syncs the folder. Throws FileError.
    void commit();
    const std::filesystem::path& target() const { return target_; }

  private:
    std::filesystem::path target_;
    std::filesystem::path staged_;  // empty once committed
};

/// Writes `bytes` as `file`, whole or not at all: StagedFile, then commit. Throws FileError.
void writeFile(const std::filesystem::path& file, std::string_view bytes);

/// Syncs a folder, so that the names renamed or removed in it last through a power loss.
void syncFolder(const std::filesystem::path& folder);

}  // namespace platform::files
