// The player's settings file: what is saved comes back exactly; a file that cannot be used gives
// the defaults, says why in the log and stays as it is until the player saves over it.

#include <gmock/gmock.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "platform/input/input.hpp"
#include "settings/player_settings.hpp"
#include "settings/settings_service.hpp"
#include "support/test_engine.hpp"

namespace {

using game::PlayerSettings;
using game::readSettingsFile;
using game::SettingsService;
using testing::HasSubstr;
using testing::Not;

// Compares byte for byte thanks to binary mode. A file that cannot be opened gives an empty
// string, not a failure.
std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed when the
// statement ends and the next line can read the file. The folder must already exist: a failed open
// writes nothing and reports nothing.
void writeText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

/// Settings with every value off its default.
PlayerSettings changedSettings() {
    // A value left at its default would pass the round trip even if the file never carried it, so
    // a new setting needs a line here too.
    PlayerSettings s;
    // 0.4 here and 0.7 for the render scale have no exact binary form, so comparing them after a
    // save also checks that floats survive being written as text.
    s.masterVolume = 0.4f;
    s.effectsVolume = 0.0f;
    s.engineVolume = 0.75f;
    s.mute = true;
    s.fullscreen = true;
    s.windowWidth = 1920;
    s.windowHeight = 1080;
    s.controls.bindKey("up", "k");
    s.controls.bindKey("q", "z");
    s.controls.bindPad(platform::PadControl::Throttle, "rb");
    s.controls.bindPad(platform::PadControl::LeanBack, "dpup");
    s.controls.tiltSensitivity = 2.5f;
    s.ghost = false;
    s.quality = platform::GraphicsQuality::Medium;
    s.renderScale = 0.7f;
    return s;
}

class SettingsFile : public testing_support::EngineTest {
  protected:
    // The config folder is not made here. Tests that place the file by hand create it first; the
    // others leave that to the save.
    std::filesystem::path file() { return dir_.path() / "config" / "settings.json"; }
};

TEST_F(SettingsFile, WhatIsSavedComesBackExactly) {
    const PlayerSettings saved = changedSettings();
    game::writeSettingsFile(file(), saved);
    const game::SettingsRead read = readSettingsFile(file());
    EXPECT_EQ(read.problem, "");
    EXPECT_EQ(read.settings, saved);
    EXPECT_EQ(read.settings.controls.physicalKeyOf("up"), "k");
    EXPECT_EQ(read.settings.controls.physicalKeyOf("w"), "w") << "a key left alone stays itself";
    // A save goes through a neighbour with this suffix that is then renamed into place; none may
    // be left behind.
    EXPECT_FALSE(std::filesystem::exists(file().string() + ".part"));
}

TEST_F(SettingsFile, GraphicsLeftToTheMachineReadAndWriteAsAuto) {
    std::filesystem::create_directories(file().parent_path());
    // One value is left to the machine and the other is set, which shows that the two are read
    // independently. 0.75 is exact in binary, so it can be compared with ==.
    writeText(file(), R"({"graphics": {"quality": "auto", "renderScale": 0.75}})");
    game::SettingsRead read = readSettingsFile(file());
    EXPECT_EQ(read.problem, "");
    EXPECT_EQ(read.settings.quality, std::nullopt);
    EXPECT_EQ(read.settings.renderScale, 0.75f);
    // Default settings hold no choice for either value, so both must be written as the word auto
    // and read back as no choice.
    game::writeSettingsFile(file(), PlayerSettings{});
    EXPECT_THAT(fileText(file()), HasSubstr(R"("quality": "auto")"));
    EXPECT_THAT(fileText(file()), HasSubstr(R"("renderScale": "auto")"));
    EXPECT_EQ(readSettingsFile(file()).settings, PlayerSettings{});
}

TEST_F(SettingsFile, MissingSectionsAndAMissingFileGiveTheDefaultsWithoutAWord) {
    // Nothing has made the config folder yet, so this reads a path that does not exist.
    EXPECT_EQ(readSettingsFile(file()).settings, PlayerSettings{});
    std::filesystem::create_directories(file().parent_path());
    writeText(file(), R"({"sound": {"engine": 0.5}})");
    const game::SettingsRead read = readSettingsFile(file());
    EXPECT_EQ(read.problem, "");
    PlayerSettings expected;
    expected.engineVolume = 0.5f;
    // Only the engine volume was in the file; the rest, in that section and in the missing ones,
    // must equal the defaults.
    EXPECT_EQ(read.settings, expected);
    EXPECT_EQ(log_.count("not used"), 0);
}

TEST_F(SettingsFile, AFileThatCannotBeUsedGivesTheDefaultsSaysWhyAndStaysAsItIs) {
    struct Case {
        const char* what;
        const char* text;
        const char* says;  // in the reason
    };
    // Each text carries one fault, and the reason must name it by key, by path or by the allowed
    // range: a master volume of 1.5 is reported at /sound/master. In the newline case the JSON
    // itself is valid, since the text holds an escaped newline, so it is the key name check that
    // refuses it.
    const Case cases[] = {
        {"not JSON", R"({"sound": {"master": )", "parse error"},
        {"an unknown key", R"({"sound": {"loud": true}})", "loud"},
        {"an unknown section", R"({"video": {}})", "video"},
        {"a volume out of range", R"({"sound": {"master": 1.5}})", "/sound/master"},
        {"a window too small", R"({"window": {"width": 100}})", "/window/width"},
        {"a tilt too strong", R"({"controls": {"tiltSensitivity": 5}})", "tiltSensitivity"},
        {"another version", R"({"version": 2})", "version"},
        {"escape bound", R"({"controls": {"keys": {"up": "escape"}}})", "cannot work a control"},
        {"not a control key", R"({"controls": {"keys": {"space": "k"}}})", "not a control key"},
        {"a key name with a newline", "{\"controls\": {\"keys\": {\"up\": \"k\\n\"}}}",
         "not a key name"},
        {"not a pad button", R"({"controls": {"pad": {"throttle": "start"}}})", "not a pad button"},
        {"not a pad control", R"({"controls": {"pad": {"jump": "a"}}})", "not a pad control"},
        {"a number for a name", R"({"controls": {"keys": {"up": 7}}})", "string"},
        {"an unknown quality", R"({"graphics": {"quality": "ultra"}})", "/graphics/quality"},
        {"a render scale too small", R"({"graphics": {"renderScale": 0.2}})",
         "/graphics/renderScale"},
        {"a render scale as a word", R"({"graphics": {"renderScale": "big"}})", "0.5 to 1"},
    };
    std::filesystem::create_directories(file().parent_path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the count of one below would include the lines of earlier cases.
        log_.clear();
        writeText(file(), c.text);
        // The service is shared by all cases, so each open must replace the reason the previous
        // one left.
        SettingsService::get().open(file());
        EXPECT_EQ(SettingsService::get().current(), PlayerSettings{});
        EXPECT_THAT(SettingsService::get().problem(), HasSubstr(c.says));
        // The JSON library puts a tag with this text in front of its messages; the reason shown to
        // the player must not carry it.
        EXPECT_THAT(SettingsService::get().problem(), Not(HasSubstr("json.exception")));
        EXPECT_EQ(log_.count("not used"), 1);
        EXPECT_TRUE(log_.contains("Settings", file().string()));
        EXPECT_EQ(fileText(file()), c.text) << "the player's file is not touched by reading it";
    }
}

// What is no settings file of a sane size gives the defaults at once, saying which it is: a pipe
// nobody writes is never waited on, and /dev/zero (or a settings.json linked to it) never read.
TEST_F(SettingsFile, WhatIsNoSettingsFileGivesTheDefaultsAtOnce) {
    std::filesystem::create_directories(dir_.path() / "kinds");
    const auto at = [&](const char* name) { return dir_.path() / "kinds" / name; };
    // Opening a pipe for reading normally blocks until a writer comes, so a reader that did not
    // look at the kind first would hang here rather than fail. The assertion matters because a
    // missing file would give no reason at all.
    ASSERT_EQ(mkfifo(at("pipe.json").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", at("zeros.json"));
    std::filesystem::create_directories(at("folder.json"));
    // Spaces after the value are legal JSON, so only the size can refuse this file: 15 bytes of
    // text plus 1048576 spaces is 15 bytes over 1 MiB.
    writeText(at("big.json"), "{\"ghost\": true}" + std::string(1024 * 1024, ' '));
    struct Case {
        std::filesystem::path file;
        const char* says;
    };
    const Case cases[] = {
        {at("pipe.json"), "is a pipe"},
        {at("zeros.json"), "is a device"},
        {"/dev/zero", "is a device"},
        {at("folder.json"), "is a folder"},
        {at("big.json"), "is larger than 1 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        SettingsService::get().open(c.file);
        EXPECT_EQ(SettingsService::get().current(), PlayerSettings{});
        EXPECT_THAT(SettingsService::get().problem(), HasSubstr(c.says));
    }
}

// Saving replaces a link planted where the file goes; what it pointed at is not written.
TEST_F(SettingsFile, SavingNeverWritesThroughALinkInTheFilesPlace) {
    std::filesystem::create_directories(file().parent_path());
    const auto victim = dir_.path() / "victim";
    writeText(victim, "the victim's own bytes");
    std::filesystem::create_symlink(victim, file());
    // The temporary name is linked as well, so writing through either name would change the
    // victim.
    std::filesystem::create_symlink(victim, file().string() + ".part");
    SettingsService& service = SettingsService::get();
    // The link is followed for reading and the victim's text is not JSON, yet the service keeps
    // the path, which is where save() writes.
    service.open(file());
    service.apply(changedSettings());
    ASSERT_TRUE(service.save());
    EXPECT_EQ(fileText(victim), "the victim's own bytes");
    // The rename replaces the link itself, leaving an ordinary file under that name.
    EXPECT_FALSE(std::filesystem::is_symlink(file()));
    service.open(file());
    EXPECT_EQ(service.current(), changedSettings());
}

TEST_F(SettingsFile, OnlySavingWritesOverABadFileAndThenItReadsBack) {
    std::filesystem::create_directories(file().parent_path());
    const std::string bad = R"({"sound": {"master": 9}})";
    writeText(file(), bad);
    SettingsService& service = SettingsService::get();
    service.open(file());
    // If the file were accepted, the checks below would say nothing about saving over a bad one.
    ASSERT_FALSE(service.problem().empty());

    const PlayerSettings changed = changedSettings();
    service.apply(changed);
    EXPECT_EQ(engine().input().mapping(), changed.controls) << "in effect at once";
    EXPECT_EQ(fileText(file()), bad) << "not saved until the player says so";

    ASSERT_TRUE(service.save());
    // A successful save clears the reason left by open(), without the file being read again.
    EXPECT_EQ(service.problem(), "");
    service.open(file());
    EXPECT_EQ(service.problem(), "");
    EXPECT_EQ(service.current(), changed);
}

TEST_F(SettingsFile, SavingWhereItCannotBeWrittenFailsSayingSo) {
    SettingsService& service = SettingsService::get();
    // The fixture has reset the service, so it has no path until open() gives it one.
    EXPECT_FALSE(service.save()) << "no file to save to";
    // A folder where the file should be: the rename over it fails.
    std::filesystem::create_directories(file());
    service.open(file());
    service.apply(changedSettings());
    EXPECT_FALSE(service.save());
    EXPECT_TRUE(log_.contains("Settings not saved"));
    EXPECT_TRUE(std::filesystem::is_directory(file()));
    // A save that fails at the rename must still clear away its temporary file.
    EXPECT_FALSE(std::filesystem::exists(file().string() + ".part"));
}

}  // namespace
