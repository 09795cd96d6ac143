#include "platform/base/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include <fmt/format.h>

#include "platform/base/log.hpp"

namespace platform::files {

namespace {

/// What a file that is not regular is, in a player's words.
const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder";
    if (S_ISFIFO(mode)) return "is a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
    if (S_ISSOCK(mode)) return "is a socket";
    return "is not a regular file";
}

std::string errnoText() {
    return std::strerror(errno);
}

/// Closes a descriptor when it goes.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

std::string tooLarge(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    return fmt::format("{}: is larger than {}", file.string(), sizeText(maxBytes));
}

}  // namespace

std::string plainReason(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return "the disk is full";
        case EROFS:
        case EACCES:
        case EPERM:
            return "the folder is read-only";
        case EIO:
            return "the disk reports an error";
        case ENOTDIR:
            return "a file stands where its folder should be";
        case EISDIR:
            return "a folder stands where the file should be";
        default:
            return std::strerror(error);
    }
}

std::string sizeText(std::uintmax_t bytes) {
    constexpr std::uintmax_t kKiB = 1024, kMiB = 1024 * 1024;
    if (bytes >= kMiB && bytes % kMiB == 0) return fmt::format("{} MiB", bytes / kMiB);
    if (bytes >= kKiB && bytes % kKiB == 0) return fmt::format("{} KiB", bytes / kKiB);
    return fmt::format("{} bytes", bytes);
}

std::string whyNotReadable(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return errno == ENOENT ? file.string() + ": does not exist"
                               : fmt::format("{}: cannot be read ({})", file.string(), errnoText());
    if (!S_ISREG(st.st_mode)) return file.string() + ": " + kindOf(st.st_mode);
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return tooLarge(file, maxBytes);
    return {};
}

std::string readFile(const std::filesystem::path& file, std::size_t maxBytes) {
    if (std::string why = whyNotReadable(file, maxBytes); !why.empty()) throw FileError(why);
    // Opened without waiting, in case a pipe took the file's place since its status was read;
    // what was opened is checked again, and only a regular file is read.
    Descriptor d{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (d.fd < 0)
        throw FileError(fmt::format("{}: cannot be read ({})", file.string(), errnoText()));
    struct stat st {};
    if (::fstat(d.fd, &st) != 0 || !S_ISREG(st.st_mode))
        throw FileError(file.string() + ": " + kindOf(st.st_mode));
    // Sized by the file as it stands (one byte more shows a file that grew), growing only up
    // to the cap: reading a small file never costs the cap's memory.
    const auto cap = static_cast<std::uintmax_t>(maxBytes) + 1;
    std::string bytes(static_cast<std::size_t>(std::min<std::uintmax_t>(
                          static_cast<std::uintmax_t>(st.st_size) + 1, cap)),
                      '\0');
    std::size_t got = 0;
    while (true) {
        if (got == bytes.size()) {
            if (bytes.size() >= cap) break;
            bytes.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(bytes.size() * 2, cap)));
        }
        const ssize_t n = ::read(d.fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            throw FileError(fmt::format("{}: cannot be read ({})", file.string(), errnoText()));
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    // A file that grew past the cap while it was read is refused as one that was too large.
    if (got > maxBytes) throw FileError(tooLarge(file, maxBytes));
    bytes.resize(got);
    return bytes;
}

// --- writing ------------------------------------------------------------------------------------

void syncFolder(const std::filesystem::path& folder) {
    const std::filesystem::path at = folder.empty() ? std::filesystem::path(".") : folder;
    Descriptor d{::open(at.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (d.fd < 0 || ::fsync(d.fd) != 0)
        throw FileError(fmt::format("cannot sync the folder {} ({})", at.string(), errnoText()),
                        plainReason(errno));
}

namespace {

/// The FileError for a write of `file` that failed with errno.
FileError writeError(const std::filesystem::path& file) {
    const int error = errno;
    return FileError(fmt::format("cannot write {} ({})", file.string(), std::strerror(error)),
                     plainReason(error));
}

/// Writes all of `bytes` to `fd` and syncs it; false (errno set) when the disk refuses.
bool writeAndSync(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return ::fsync(fd) == 0;
}

}  // namespace

StagedFile::StagedFile(std::filesystem::path target, std::string_view bytes)
    : target_(std::move(target)) {
    const std::filesystem::path folder = target_.parent_path();
    std::error_code ec;
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    // mkstemp makes the file with O_CREAT | O_EXCL, for its owner only: a name planted in its
    // place (a link to another file) fails it instead of being followed.
    std::string name = target_.string() + ".XXXXXX";
    Descriptor d{::mkstemp(name.data())};
    if (d.fd < 0) throw writeError(target_);
    // A file written again keeps the permissions it had.
    struct stat old {};
    if (::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(d.fd, old.st_mode & 07777);
    if (!writeAndSync(d.fd, bytes)) {
        const FileError error = writeError(target_);
        ::unlink(name.c_str());
        throw error;
    }
    staged_ = name;
}

StagedFile::~StagedFile() {
    if (!staged_.empty()) ::unlink(staged_.c_str());
}

void StagedFile::commit() {
    if (staged_.empty()) return;
    if (::rename(staged_.c_str(), target_.c_str()) != 0) throw writeError(target_);
    staged_.clear();
    // The file is in place whatever the folder's sync says: a failure here costs only the
    // certainty that the rename outlives a power loss, and is logged.
    try {
        syncFolder(target_.parent_path());
    } catch (const FileError& e) {
        log::warn("Files", "{}", e.what());
    }
}

void writeFile(const std::filesystem::path& file, std::string_view bytes) {
    StagedFile staged(file, bytes);
    staged.commit();
}

}  // namespace platform::files
