// The files the game reads and writes: only a regular file of a bounded size is read (what is
// no such file is refused at once, never waited on or read without end), and a file is written
// whole or not at all, never through a link planted in its place.

#include <gmock/gmock.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "platform/base/files.hpp"
#include "support/test_engine.hpp"

namespace {

namespace files = platform::files;
using testing::HasSubstr;

std::string contentsOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ReadFile, RefusesWhatIsNoRegularFileOfItsSizeAtOnce) {
    testing_support::TempDir dir;
    const auto fifo = dir.path() / "settings.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);  // nobody writes it: opening it to read would wait
    const auto zeros = dir.path() / "zeros.json";
    std::filesystem::create_symlink("/dev/zero", zeros);
    const auto big = dir.path() / "big.json";
    std::ofstream(big) << std::string(1025, 'x');
    struct Case {
        std::filesystem::path file;
        const char* says;
    };
    const Case cases[] = {
        {dir.path() / "missing.json", "does not exist"},
        {dir.path(), "is a folder"},
        {fifo, "is a pipe"},
        {"/dev/zero", "is a device"},
        {zeros, "is a device"},
        {big, "is larger than 1 KiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        EXPECT_THAT([&] { files::readFile(c.file, 1024); },
                    testing::ThrowsMessage<files::FileError>(testing::AllOf(
                        testing::StartsWith(c.file.string() + ": "), HasSubstr(c.says))));
    }
}

TEST(ReadFile, ReadsARegularFileWholeUpToItsCap) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "level.json";
    const std::string text(1024, 'x');
    std::ofstream(file) << text;
    EXPECT_EQ(files::readFile(file, 1024), text);
    std::filesystem::create_symlink(file, dir.path() / "link.json");
    EXPECT_EQ(files::readFile(dir.path() / "link.json", 1024), text) << "a link to a file reads";
    std::ofstream(dir.path() / "empty.json").flush();
    EXPECT_EQ(files::readFile(dir.path() / "empty.json", 1024), "");
}

TEST(WriteFile, ReplacesALinkPlantedInItsPlaceInsteadOfWritingThroughIt) {
    testing_support::TempDir dir;
    const auto victim = dir.path() / "victim";
    std::ofstream(victim) << "the victim's own bytes";
    const auto file = dir.path() / "replays" / "last-1.replay";
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::create_symlink(victim, file);
    // The name the writer used to write through first, planted too.
    std::filesystem::create_symlink(victim, file.string() + ".part");
    files::writeFile(file, "replay bytes");
    EXPECT_EQ(contentsOf(victim), "the victim's own bytes");
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    EXPECT_EQ(contentsOf(file), "replay bytes");
}

TEST(WriteFile, KeepsTheFilesPermissionsAndLeavesNothingBesideIt) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "settings.json";
    std::ofstream(file) << "old";
    std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    files::writeFile(file, "new");
    EXPECT_EQ(contentsOf(file), "new");
    EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_write |
                                                               std::filesystem::perms::group_read);
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 1);
}

// A write the disk refuses (here a process whose files may not grow past a few bytes, as a full
// disk refuses them) fails whole: the old file stays as it was, and nothing is left beside it.
TEST(WriteFile, AWriteTheDiskRefusesLeavesTheOldFileWhole) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "settings.json";
    std::ofstream(file) << "old";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{16, 16};
        if (setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(10);
        try {
            files::writeFile(file, std::string(4096, 'n'));
        } catch (const files::FileError& e) {
            _exit(e.reason == "the disk is full" ? 0 : 2);
        }
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: written anyway, 2: another reason, 10: no limit";
    EXPECT_EQ(contentsOf(file), "old");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 1);
}

}  // namespace
