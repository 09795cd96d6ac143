// The game's log: every line names its category apart from its message, text from outside
// (settings, file names, data) stays one visible line, and the log file lands in the XDG state
// folder and rotates.

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/base/log.hpp"
#include "support/test_engine.hpp"

namespace {

using platform::log::LogCapture;

// Checks the logger through two outlets: a LogCapture, which gives each line's text and category
// as separate fields, and the file on disk, read back whole by contentsOf. The fixture's
// constructor sets the console level to err before each test, and the captures and the file still
// receive the infos and warnings below it. ScopedEnv swaps environment variables for the path
// test, while the file tests write inside a TempDir.
class GameLog : public ::testing::Test {
  protected:
    GameLog() { platform::log::setConsoleLevel(spdlog::level::err); }
};

TEST_F(GameLog, ControlCharactersInLoggedTextBecomeVisibleEscapes) {
    struct Case {
        const char* what;
        std::string text;
        std::string logged;
    };
    // Newline, return and tab get their short escapes; other control bytes get \x and two hex
    // digits, so the bell, byte 7, reads \x07. Backslashes and bytes above 0x7f pass unchanged,
    // which keeps UTF-8 names readable. The nul case gives its length, 5, because a string built
    // from the bare literal would end at the \0 and lose the z.
    const Case cases[] = {
        {"a forged line", "https://a.example/\n[12:00:00.000] [error] forged",
         "https://a.example/\\n[12:00:00.000] [error] forged"},
        {"a carriage return", "ok\rFAILED", "ok\\rFAILED"},
        {"a terminal colour", "\x1b[31mred", "\\x1b[31mred"},
        {"a tab and a bell", "a\tb\a", "a\\tb\\x07"},
        {"delete and a nul", std::string("x\x7fy\0z", 5), "x\\x7fy\\x00z"},
        {"plain text, UTF-8 and backslashes", "caf\xc3\xa9 C:\\dir", "caf\xc3\xa9 C:\\dir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has a capture of its own, so a size of exactly 1 shows that the text was not
        // split.
        LogCapture log;
        platform::log::warn("Links", "{}", c.text);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].text, c.logged);
        EXPECT_EQ(log.lines()[0].category, "Links");
    }
}

TEST_F(GameLog, CategoryTravelsApartFromTheMessage) {
    LogCapture log;
    platform::log::warn("Physics", "RigidBody on {}: mass {} is not positive", "Crate", -1);
    platform::log::info("Riding", "speed");
    platform::log::error("Ads\n[error]", "forged category");
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].category, "Physics");
    EXPECT_EQ(lines[0].text, "RigidBody on Crate: mass -1 is not positive") << "no prefix";
    EXPECT_EQ(lines[1].text, "speed") << "a fixed text stays exactly itself";
    EXPECT_EQ(lines[2].category, "Ads\\n[error]") << "a category is escaped like a message";
    EXPECT_TRUE(log.contains("Riding", "speed"));
    EXPECT_FALSE(log.contains("Physics", "speed")) << "a category narrows the search";
    EXPECT_FALSE(log.contains("Physics:")) << "the category is not in the message";
}

/// Sets an environment variable for the life of the object, then puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string before the change, since setenv or unsetenv may invalidate the
        // pointer that getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // The pointer is kept, not the text, so the name has to outlive the object; string literals
    // do.
    const char* name_;
    // Empty when the variable was not set, so the destructor unsets it again instead of leaving an
    // empty value.
    std::optional<std::string> old_;
};

TEST_F(GameLog, LogFileLivesInTheXdgStateFolder) {
    struct Case {
        const char* xdgStateHome;  // nullptr: unset
        const char* expected;
    };
    // Only an absolute XDG_STATE_HOME counts: a relative one is treated like an unset one and
    // falls back to .local/state under HOME.
    const Case cases[] = {
        {"/var/tmp/state", "/var/tmp/state/stunt-trials/stunt-trials.log"},
        {nullptr, "/home/rider/.local/state/stunt-trials/stunt-trials.log"},
        {"relative/state", "/home/rider/.local/state/stunt-trials/stunt-trials.log"},
    };
    ScopedEnv home("HOME", "/home/rider");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdgStateHome ? c.xdgStateHome : "(unset)");
        ScopedEnv state("XDG_STATE_HOME", c.xdgStateHome);
        EXPECT_EQ(platform::log::defaultLogFile(), c.expected);
    }
}

// A file that cannot be opened gives an empty string, so a HasSubstr check on it fails instead of
// throwing.
std::string contentsOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(GameLog, FileGetsEveryLineEscapedAndRotatesKeepingTheLastFew) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "state/stunt-trials/stunt-trials.log";
    ASSERT_TRUE(platform::log::openLogFile(file, 400, 2)) << "the folder is made as well";
    platform::log::info("Core", "first line\n[00:00:00.000] [error] forged");
    EXPECT_THAT(contentsOf(file), testing::HasSubstr("[info] [Core] first line\\n[00:00:00.000]"))
        << "on disk as soon as it is logged, its category in brackets";
    // The 40 messages come to 990 characters, and "[info] [Core] " adds 14 to each, 1550 in all.
    // That is more than three files of 400 bytes can hold, so the oldest lines must have been
    // dropped.
    for (int i = 0; i < 40; ++i) platform::log::info("Core", "line {} of a long session", i);
    platform::log::closeLogFile();
    platform::log::info("Core", "after closing");

    const auto dirOf = file.parent_path();
    EXPECT_TRUE(std::filesystem::exists(dirOf / "stunt-trials.1.log"));
    EXPECT_TRUE(std::filesystem::exists(dirOf / "stunt-trials.2.log"));
    EXPECT_FALSE(std::filesystem::exists(dirOf / "stunt-trials.3.log")) << "two old files kept";
    EXPECT_LE(std::filesystem::file_size(file), 400u);
    const std::string last = contentsOf(file);
    EXPECT_THAT(last, testing::HasSubstr("line 39 of a long session"));
    EXPECT_THAT(last, testing::Not(testing::HasSubstr("after closing")));
}

TEST_F(GameLog, UnwritableLogFileIsAWarningNotAFailure) {
    testing_support::TempDir dir;
    // The temporary stream closes at the end of this statement, so "taken" is a regular file on
    // disk before the logger tries to use it as a folder.
    std::ofstream(dir.path() / "taken") << "a file where the folder would go";
    LogCapture log;
    EXPECT_FALSE(platform::log::openLogFile(dir.path() / "taken/stunt-trials.log"));
    EXPECT_TRUE(log.contains("Log", "cannot write the log file"));
    EXPECT_EQ(log.errors(), 0);
}

}  // namespace
