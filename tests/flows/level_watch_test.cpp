// --watch: a level whose file changes while it is ridden opens again from the file as it is now;
// a file broken by the edit shows the level's fault screen, and the save that mends it brings the
// level back. Other scenes are left alone.

#include <gmock/gmock.h>

#include <fstream>

#include "app/level_watch.hpp"
#include "platform/store/progress_store.hpp"
#include "scenes/data_folder_fixture.hpp"

namespace {

using nlohmann::json;

class LevelWatching : public data_testing::DataFolderTest {
  protected:
    LevelWatching() {
        registerGameScenes();
        store().setInt("Level", 1);
        store().setInt("Vehicle", 1);
    }
    /// A second of frames, `perSecond` of them, the watch looking after each.
    void second(int perSecond = 60) {
        for (int i = 0; i < perSecond; ++i) {
            engine().frame();
            now_ += std::chrono::microseconds(1'000'000 / perSecond);
            watch_.poll(engine());
        }
    }
    /// Saves level 1 as `text`, a moment later than its last save.
    void save(const std::string& text) {
        const auto file = folder() / "levels/level01.json";
        const auto before = std::filesystem::last_write_time(file);
        write("levels/level01.json", text);
        std::filesystem::last_write_time(file, before + std::chrono::seconds(2));
    }
    std::string titled(const char* title) {
        json level = original("levels/level01.json");
        level["title"] = title;
        return level.dump(1);
    }

    game::LevelWatch::Clock::time_point now_{};
    game::LevelWatch watch_{[this] { return now_; }};
};

TEST_F(LevelWatching, AnEditedLevelOpensAgainFromItsFile) {
    ASSERT_TRUE(engine().scenes().switchNow("Level1"));
    second();
    EXPECT_EQ(log_.count("Scene 'Level1' loaded"), 1) << "nothing changed yet";

    save(titled("Level 1: Edited"));
    second();
    EXPECT_EQ(log_.count("Scene 'Level1' loaded"), 2);
    EXPECT_TRUE(log_.contains("changed: opening Level1 again"));

    save("{ \"title\": ");
    second();
    EXPECT_TRUE(log_.contains("Scene 'Level1' refused")) << "a broken save shows what is wrong";
    EXPECT_EQ(engine().find("GameManager"), nullptr);

    save(titled("Level 1: Mended"));
    second();
    EXPECT_EQ(log_.count("Scene 'Level1' refused"), 1);
    EXPECT_EQ(engine().scenes().activeName(), "Level1");
    EXPECT_NE(engine().find("GameManager"), nullptr) << "the mended file rides again";
}

TEST_F(LevelWatching, AnEditRidesFromTheStartHoweverSlowTheFrames) {
    // Past a checkpoint, at four frames a second: the edit is seen within half a second of the
    // clock, and the level opens at its start, where the edit may be.
    store().setInt("CheckPoint", 2);
    ASSERT_TRUE(engine().scenes().switchNow("Level1"));
    second(4);
    save(titled("Level 1: Edited"));
    engine().frame();
    now_ += std::chrono::milliseconds(510);
    watch_.poll(engine());
    engine().frame();
    EXPECT_EQ(log_.count("Scene 'Level1' loaded"), 2);
    EXPECT_EQ(store().getInt("CheckPoint"), 0);
}

TEST_F(LevelWatching, AskedToItKeepsTheStoredCheckpoint) {
    game::LevelWatch fromCheckpoint([this] { return now_; }, true);
    store().setInt("CheckPoint", 2);
    ASSERT_TRUE(engine().scenes().switchNow("Level1"));
    fromCheckpoint.poll(engine());
    save(titled("Level 1: Edited"));
    now_ += std::chrono::seconds(1);
    fromCheckpoint.poll(engine());
    engine().frame();
    EXPECT_EQ(log_.count("Scene 'Level1' loaded"), 2);
    EXPECT_EQ(store().getInt("CheckPoint"), 2);
}

TEST_F(LevelWatching, ALevelFromAFileIsWatchedInItsOwnFile) {
    const auto file = dir_.path() / "mine.json";
    std::ofstream(file) << titled("Mine");
    store().setString("LevelFile", file.string());
    ASSERT_TRUE(engine().scenes().switchNow("FileLevel"));
    second();
    const auto before = std::filesystem::last_write_time(file);
    std::ofstream(file) << titled("Mine, edited");
    std::filesystem::last_write_time(file, before + std::chrono::seconds(2));
    second();
    EXPECT_EQ(log_.count("Scene 'FileLevel' loaded"), 2);
    EXPECT_TRUE(log_.contains("mine.json changed: opening FileLevel again"));
}

TEST_F(LevelWatching, OtherScenesAreLeftAlone) {
    ASSERT_TRUE(engine().scenes().switchNow("Mainmenu"));
    second();
    save(titled("Level 1: Edited"));
    second();
    EXPECT_EQ(engine().scenes().activeName(), "Mainmenu");
    EXPECT_FALSE(log_.contains("changed: opening"));
    EXPECT_EQ(game::levelOfScene("Level12"), 12);
    EXPECT_EQ(game::levelOfScene("Level"), 0);
    EXPECT_EQ(game::levelOfScene("Level1x"), 0);
    EXPECT_EQ(game::levelOfScene("Game Over"), 0);
}

}  // namespace
