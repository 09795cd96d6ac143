// Level packs: a pack in the player's levels folder shows in the level selection beside the
// game's own levels; its levels open from it, ride as the game's do, keep their best times and
// pay nothing, and the results go on to the pack's next level. A pack file that does not read is
// refused naming its path, and a pack never reaches outside its folder.

#include <fstream>

#include <gmock/gmock.h>

#include "platform/base/errors.hpp"
#include "platform/data/json_file.hpp"
#include "platform/store/progress_store.hpp"
#include "platform/ui/widgets.hpp"
#include "progress/best_times.hpp"
#include "riding/autopilot.hpp"
#include "scenes/level_packs.hpp"
#include "support/test_engine.hpp"

namespace {

using testing::HasSubstr;

// Writes real pack folders and level files beside the test's own store, then checks what the menu
// and readLevelPack make of them. Tests put their files in place first and only then call
// toLevelSelection, which opens the main menu anew and walks to the panel, or they call the reader
// directly. The rides are checked through the store: the chosen path under LevelFile, then the
// result, the money and the time. One pack folder exists from the start, empty until a test fills
// it.
class LevelPacks : public testing_support::EngineTest {
  protected:
    LevelPacks() {
        registerGameScenes();
        // An ofstream creates no missing directories, so the folder must exist before copyLevel or
        // writePack opens a file in it.
        std::filesystem::create_directories(pack());
    }
    /// The player's levels folder, beside the test's store.
    std::filesystem::path levels() { return store().path().parent_path() / "levels"; }
    std::filesystem::path pack() { return levels() / "hills"; }
    /// The game's level `n` in `folder` as `name`, under a title of its own.
    void copyLevel(int n, const std::filesystem::path& folder, const std::string& name,
                   const std::string& title) {
        // The number is padded to two digits as in the data folder: 1 gives levels/level01.json.
        char own[32];
        std::snprintf(own, sizeof own, "levels/level%02d.json", n);
        std::ifstream in(platform::dataDirectory() / own);
        nlohmann::json level = nlohmann::json::parse(in);
        // Only the title and author change; everything else stays as in the game's level, so the
        // copy rides the same.
        level["title"] = title;
        level["author"] = "Sam";
        // The temporary stream closes at the end of the statement, so the whole file is on disk
        // before anything reads it.
        std::ofstream(folder / name) << level.dump(1);
    }
    // Opening the file truncates it, so each call replaces the pack file written before.
    void writePack(const std::string& text) { std::ofstream(pack() / "pack.json") << text; }
    // The limit counts sixty frames to the second: 5 allows 300 frames. Returns false when they
    // run out.
    bool runUntil(const std::string& scene, double limit, bool autopilot = false) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            engine().frame();
            // Called after each frame because the open scene can change while the loop runs.
            if (autopilot) game::Autopilot::attachToOpenScene();
            // The name alone is not enough: the scene must also have run a frame before the caller
            // reads it or presses its buttons.
            if (engine().scenes().activeName() == scene &&
                engine().scenes().active().framesRun() >= 1)
                return true;
        }
        return false;
    }
    bool shown(const std::string& name) { return engine().find(name) != nullptr; }
    // Reads hidden labels too. "(none)" means no such object or no Text on it, which keeps a
    // missing label apart from one that is there and empty.
    std::string text(const std::string& name) {
        platform::GameObject* o = engine().scenes().active().findIncludingInactive(name);
        return o && o->getComponent<platform::Text>() ? o->getComponent<platform::Text>()->text
                                                      : "(none)";
    }
    // Returns void because ASSERT_TRUE needs it; a failure here leaves this helper, not the test
    // that called it.
    void toLevelSelection() {
        ASSERT_TRUE(engine().scenes().switchNow("Mainmenu"));
        frames(1);
        press("MissionModeButton");
        seconds(4.1);
        ASSERT_TRUE(shown("LevelSelectionPanel"));
    }
};

TEST_F(LevelPacks, APlayersPackShowsItsLevelsThatRideKeepTheirTimesAndPayNothing) {
    copyLevel(1, pack(), "meadow.json", "Hill Meadow");
    copyLevel(2, pack(), "road.json", "Hill Road");
    writePack(R"({"name": "HILLS", "author": "Sam", "date": "2027-02-01",
                  "description": "Two rides", "order": ["meadow.json", "road.json"]})");
    // Starting from 40 rather than nothing lets a payment or a reset show up in the check after
    // the ride.
    store().setInt("TotalEarning", 40);
    store().setInt("UnlockedLevel", 15);
    toLevelSelection();
    EXPECT_EQ(text("PackButton0Label"), "STUNT TRIALS");
    EXPECT_EQ(text("PackButton1Label"), "HILLS");
    EXPECT_FALSE(shown("Pack1Panel")) << "the level selection opens on the game's own";
    press("PackButton1");
    ASSERT_TRUE(shown("Pack1Panel"));
    EXPECT_EQ(text("Pack1Byline"), "by Sam, 2027-02-01");
    EXPECT_EQ(text("Pack1Level1Title"), "Hill Meadow");
    EXPECT_EQ(text("Pack1Level2Title"), "Hill Road");
    EXPECT_TRUE(shown("Pack1Level1Picture"));
    EXPECT_EQ(text("Pack1Level1BestText"), "") << "no best time yet";

    press("Pack1Level1Button");
    ASSERT_TRUE(runUntil("FileLevel", 5));
    // Both of the pack's levels run in the scene FileLevel, so the stored path is what tells them
    // apart.
    EXPECT_EQ(store().getString("LevelFile"), (pack() / "meadow.json").string());
    ASSERT_TRUE(runUntil("Game Over", 90, true));
    EXPECT_EQ(store().getString("GameOver"), "LevelComplete");
    EXPECT_EQ(store().getInt("TotalEarning"), 40) << "a pack's level pays nothing";
    EXPECT_EQ(store().getInt("UnlockedLevel"), 15);
    // This is the level's first ride, so its last time is also its best, and is compared with the
    // menu's label further down.
    const int best = store().getInt("LastRidingTime");
    EXPECT_GT(best, 0);
    EXPECT_FALSE(store().hasKey("BestTime1")) << "the game's level 1 keeps its own record";

    // NEXT goes on to the pack's next level.
    press("NextButton");
    // The search starts from Game Over, so finding FileLevel means that a new ride has opened.
    ASSERT_TRUE(runUntil("FileLevel", 5));
    EXPECT_EQ(store().getString("LevelFile"), (pack() / "road.json").string());

    // Back on the level selection, the level shows the time it keeps.
    toLevelSelection();
    press("PackButton1");
    // Only the formatted time is looked for, whatever else the label says.
    EXPECT_THAT(text("Pack1Level1BestText"), HasSubstr(game::formatTime(best)));
}

// Visits the selection twice. At first the levels folder holds only the empty hills folder, which
// counts as no pack; then a level lies directly in it, outside any pack folder, and gets a pack of
// its own.
TEST_F(LevelPacks, LooseLevelsAreThePlayersOwnPackAndTheGameAloneShowsNoRow) {
    toLevelSelection();
    EXPECT_FALSE(shown("PackRow")) << "only the game's own levels: no choice to make";
    copyLevel(1, levels(), "mine.json", "Mine");
    toLevelSelection();
    EXPECT_EQ(text("PackButton1Label"), "MY LEVELS");
    press("PackButton1");
    EXPECT_EQ(text("Pack1Level1Title"), "Mine");
}

TEST_F(LevelPacks, APackFileThatDoesNotReadIsRefusedNamingItsPath) {
    // A level that reads well, so that each refusal below comes from the pack file alone.
    copyLevel(1, pack(), "meadow.json", "Hill Meadow");
    // With this folder in place, the entry that climbs out of the pack must still be refused for
    // how it is written, not with the message that gone.json gets.
    std::filesystem::create_directories(levels() / "secret");
    struct Case {
        const char* text;
        const char* fragment;
    };
    // Most fragments start with the JSON pointer of the faulty value. Array places count from
    // zero, so /order/1 is the second entry, the one that repeats the first.
    const Case cases[] = {
        {R"({"author": "Sam"})", "(/name) 'name' is missing"},
        {R"({"name": "X", "order": ["gone.json"]})", "the pack lists gone.json, which is not in"},
        {R"({"name": "X", "order": ["../secret/a.json"]})", "(/order/0) a level of the pack is a"},
        {R"({"name": "X", "order": ["meadow.json", "meadow.json"]})", "(/order/1) listed twice"},
        {R"({"name": "X", "date": "Feb 2027"})", "(/date) a date is YYYY-MM-DD"},
        {R"({"name": "X", "colour": "red"})", "(/colour) unknown key 'colour'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        writePack(c.text);
        try {
            game::readLevelPack(pack());
            // Reached only when the pack was read without an exception.
            ADD_FAILURE() << "read";
        } catch (const platform::SceneDataError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.fragment));
            EXPECT_THAT(e.what(), HasSubstr("pack.json"));
        }
    }
    // A pack left out is said in the log; the others still show.
    toLevelSelection();
    // The last case's text, with its unknown key, is still in pack.json, so the only pack is
    // refused and no choice is left to show.
    EXPECT_FALSE(shown("PackRow"));
    EXPECT_TRUE(log_.contains("is left out"));
}

TEST_F(LevelPacks, WithoutAnOrderAPackHoldsItsFolderByName) {
    // b.json is written before a.json, so the order checked below cannot come from the order of
    // writing.
    copyLevel(2, pack(), "b.json", "B");
    copyLevel(1, pack(), "a.json", "A");
    std::ofstream(pack() / "notes.txt") << "not a level";
    writePack(R"({"name": "X"})");
    const game::LevelPack p = game::readLevelPack(pack());
    // Two levels: neither notes.txt nor pack.json itself is counted.
    ASSERT_EQ(p.levels.size(), 2u);
    EXPECT_EQ(p.levels[0].filename(), "a.json");
    EXPECT_EQ(p.levels[1].filename(), "b.json");
    EXPECT_EQ(game::nextInPack(pack() / "a.json"), pack() / "b.json");
    EXPECT_EQ(game::nextInPack(pack() / "b.json"), std::nullopt) << "the last has none after it";
    // A pack keeps its proofs in a folder inside its own, while the game's lie beside the levels
    // folder: levels/level07.json goes with proofs/level07.input. Both sides of the second check
    // are normalized so that only the place counts, not how the path is spelled.
    EXPECT_EQ(game::proofFileOf(pack() / "a.json"), pack() / "proofs" / "a.input");
    EXPECT_EQ(
        game::proofFileOf(platform::dataDirectory() / "levels/level07.json").lexically_normal(),
        (std::filesystem::absolute(platform::dataDirectory()) / "proofs/level07.input")
            .lexically_normal());
}

}  // namespace
