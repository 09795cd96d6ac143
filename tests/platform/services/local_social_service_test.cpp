// Our own social game service: the player signs in, achievements and scores are kept in a file of
// their own across launches, only the game's own identifiers are known, nothing is sent before
// sign-in, progress only grows and unlocks once, identifiers reach SQL as values, a damaged file
// is moved aside and a folder that cannot hold the file fails the sign-in.

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/services/local_social_service.hpp"
#include "platform/services/outside_services.hpp"
#include "support/test_engine.hpp"

namespace {

using platform::LocalSocialService;
using platform::LocalSocialSettings;

// The order of these lists fixes the indexes used in the tests: achievements()[0] is "ach_level",
// achievements()[1] is "ach_car", and leaderboards()[0] is "board_score".
LocalSocialSettings settingsIn(const std::filesystem::path& folder) {
    return {.file = folder / "social.db",
            .achievements = {{"ach_level", "First Level"}, {"ach_car", "New Wheels"}},
            .leaderboards = {{"board_score", "Score"}}};
}

/// The answer a call gave (without an engine, answers come at once).
struct Answer {
    // Empty means that no answer has come, which keeps a callback that never ran apart from one
    // that said false.
    std::optional<bool> got;
    platform::SocialCallback callback() {
        // The callback holds a pointer to this Answer, so the object must stay alive and in place
        // until the answer arrives.
        return [this](bool ok) { got = ok; };
    }
};

// Works where answers come at once. With an engine the answer arrives a frame later, after the
// local Answer is gone, so the engine tests call authenticate themselves.
bool signIn(LocalSocialService& social) {
    Answer a;
    social.authenticate(a.callback());
    return a.got.value_or(false);
}

TEST(LocalSocialService, AchievementsAndScoresOutlastTheLaunch) {
    testing_support::TempDir dir;
    {
        // The inner scope destroys this service before the second one opens the same file, so what
        // the second one reports was read back from disk.
        LocalSocialService social(settingsIn(dir.path()));
        ASSERT_TRUE(signIn(social));
        Answer a, b, c, d;
        social.reportProgress("ach_level", 100.0, a.callback());
        social.reportProgress("ach_car", 40.0, b.callback());
        social.reportScore(500, "board_score", c.callback());
        social.reportScore(1200, "board_score", d.callback());
        // value() throws if a callback never ran, so a lost answer fails the test as surely as a
        // false one.
        EXPECT_TRUE(a.got.value() && b.got.value() && c.got.value() && d.got.value());
    }
    LocalSocialService again(settingsIn(dir.path()));
    ASSERT_TRUE(signIn(again));
    const auto achievements = again.achievements();
    ASSERT_EQ(achievements.size(), 2u);
    EXPECT_TRUE(achievements[0].unlocked);
    EXPECT_GT(achievements[0].unlockedAt, 0);
    EXPECT_FALSE(achievements[1].unlocked);
    EXPECT_DOUBLE_EQ(achievements[1].progress, 40.0);
    const auto boards = again.leaderboards();
    ASSERT_EQ(boards.size(), 1u);
    // Both posts count, and the scores come back sorted: 500 was sent first, yet 1200 leads.
    EXPECT_EQ(boards[0].posts, 2);
    ASSERT_EQ(boards[0].best.size(), 2u);
    EXPECT_EQ(boards[0].best[0].score, 1200) << "best first";
}

TEST(LocalSocialService, RefusesReportsItCannotTake) {
    struct Case {
        const char* what;
        bool signedIn;
        bool achievement;  // else a score
        const char* id;
    };
    const Case cases[] = {
        {"achievement before sign-in", false, true, "ach_level"},
        {"score before sign-in", false, false, "board_score"},
        {"unknown achievement", true, true, "ach_other"},
        {"unknown leaderboard", true, false, "board_other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        LocalSocialService social(settingsIn(dir.path()));
        if (c.signedIn) {
            ASSERT_TRUE(signIn(social));
        }
        Answer a;
        if (c.achievement)
            social.reportProgress(c.id, 100.0, a.callback());
        else
            social.reportScore(7, c.id, a.callback());
        // Comparing with a filled optional demands a definite false; a call that gave no answer
        // would fail here too.
        EXPECT_EQ(a.got, std::optional<bool>(false));
        // Signing in makes the kept state readable. For the two cases reported before sign-in, it
        // also shows that the refused report was not held back and sent afterwards.
        signIn(social);
        EXPECT_FALSE(social.achievements()[0].unlocked);
        EXPECT_EQ(social.leaderboards()[0].posts, 0);
    }
}

TEST(LocalSocialService, IdentifiersReachTheDatabaseAsPlainValues) {
    testing_support::TempDir dir;
    LocalSocialSettings s = settingsIn(dir.path());
    // Spliced into a statement as text, the quote would end the string literal and the rest would
    // run as SQL. Bound as a value, it is just an unusual name.
    const std::string odd = "x'); DROP TABLE scores; --";
    // The identifier has to be among the known leaderboards, or the report would be refused before
    // it got near the database.
    s.leaderboards.push_back({odd, "Odd"});
    LocalSocialService social(s);
    ASSERT_TRUE(signIn(social));
    Answer a, b;
    social.reportScore(1, odd, a.callback());
    social.reportScore(2, "board_score", b.callback());
    EXPECT_TRUE(a.got.value() && b.got.value());
    const auto boards = social.leaderboards();
    EXPECT_EQ(boards[0].posts, 1);
    EXPECT_EQ(boards[1].posts, 1) << "the scores table is still there";
}

/// Overwrites the first page of `table` in the (closed) database `file` with garbage: its header
/// stays sound, that table's rows no longer read.
void damageTable(const std::filesystem::path& file, const char* table) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = std::string(
                                "SELECT rootpage, (SELECT page_size FROM pragma_page_size()) FROM "
                                "sqlite_master WHERE name = '") +
                            table + "'";
    ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    const std::int64_t page = sqlite3_column_int64(stmt, 0), size = sqlite3_column_int64(stmt, 1);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    ASSERT_FALSE(std::filesystem::exists(file.string() + "-wal")) << "all in the file itself";
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp((page - 1) * size);
    const std::string garbage(static_cast<std::size_t>(size), '\xA5');
    f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
}

int movedAsideFiles(const std::filesystem::path& folder) {
    int n = 0;
    for (const auto& f : std::filesystem::directory_iterator(folder))
        n += f.path().filename().string().rfind("social.db.corrupt-", 0) == 0 &&
             f.path().extension() != ".db-wal";
    return n;
}

// A file whose header is sound but whose scores page is damaged: it is set aside at sign-in, the
// achievements that still read go into a fresh file, the log says so once, and reports work
// again, in this launch and the next.
TEST(LocalSocialService, ADamagedTablePageIsSetAsideAndWhatStillReadsIsKept) {
    testing_support::TempDir dir;
    {
        LocalSocialService social(settingsIn(dir.path()));
        ASSERT_TRUE(signIn(social));
        social.reportProgress("ach_level", 100.0, nullptr);
        social.reportProgress("ach_car", 40.0, nullptr);
        social.reportScore(500, "board_score", nullptr);
    }
    damageTable(dir.path() / "social.db", "scores");
    platform::log::LogCapture log;
    {
        LocalSocialService social(settingsIn(dir.path()));
        ASSERT_TRUE(signIn(social));
        EXPECT_EQ(movedAsideFiles(dir.path()), 1);
        EXPECT_EQ(log.errors(), 1) << "said once";
        EXPECT_TRUE(log.contains("Social", "was damaged"));
        const auto achievements = social.achievements();
        EXPECT_TRUE(achievements[0].unlocked) << "what still read is kept";
        EXPECT_DOUBLE_EQ(achievements[1].progress, 40.0);
        Answer a;
        social.reportScore(700, "board_score", a.callback());
        EXPECT_EQ(a.got, std::optional<bool>(true));
        EXPECT_EQ(social.leaderboards()[0].posts, 1);
    }
    LocalSocialService again(settingsIn(dir.path()));
    ASSERT_TRUE(signIn(again));
    EXPECT_EQ(again.leaderboards()[0].best.at(0).score, 700);
    EXPECT_TRUE(again.achievements()[0].unlocked);
    EXPECT_EQ(movedAsideFiles(dir.path()), 1) << "the new file is sound";
    EXPECT_EQ(log.errors(), 1);
}

TEST(LocalSocialService, ADamagedFileIsMovedAsideAndAFolderThatCannotHoldOneFailsTheSignIn) {
    testing_support::TempDir dir;
    std::ofstream(dir.path() / "social.db") << "this is not a database at all, not even close...";
    platform::log::LogCapture log;
    LocalSocialService social(settingsIn(dir.path()));
    EXPECT_TRUE(signIn(social));
    bool movedAside = false;
    for (const auto& f : std::filesystem::directory_iterator(dir.path()))
        movedAside |= f.path().filename().string().rfind("social.db.corrupt-", 0) == 0;
    EXPECT_TRUE(movedAside);
    EXPECT_TRUE(log.contains("Social", "was not a readable database"));
    EXPECT_TRUE(log.contains("Social", "moved aside as"));

    std::ofstream(dir.path() / "afile") << "x";
    LocalSocialService nowhere(settingsIn(dir.path() / "afile"));
    EXPECT_FALSE(signIn(nowhere));
    EXPECT_FALSE(nowhere.authenticated());

    // A pipe in the file's place is never opened (it would hold the game) nor moved aside.
    const auto piped = dir.path() / "piped";
    std::filesystem::create_directories(piped);
    ASSERT_EQ(mkfifo((piped / "social.db").c_str(), 0600), 0);
    LocalSocialService pipe(settingsIn(piped));
    EXPECT_FALSE(signIn(pipe));
    EXPECT_TRUE(log.contains("Social", "social.db: is a pipe"));
    EXPECT_TRUE(std::filesystem::is_fifo(piped / "social.db"));
}

class LocalSocialInTheGame : public testing_support::EngineTest {};

TEST_F(LocalSocialInTheGame, ProgressOnlyGrowsAndAnAchievementUnlocksOnce) {
    openScene("Empty", [](platform::Scene&) {});
    LocalSocialService social(settingsIn(dir_.path() / "own"));
    int signedIn = 0;
    social.authenticate([&](bool ok) { signedIn += ok; });
    EXPECT_EQ(signedIn, 0) << "answers come at the next frame";
    frames(1);
    EXPECT_EQ(signedIn, 1);
    // The second report is lower and leaves the 60 in place. A null callback is accepted when the
    // answer is of no interest.
    for (double p : {60.0, 30.0}) social.reportProgress("ach_car", p, nullptr);
    EXPECT_DOUBLE_EQ(social.achievements()[1].progress, 60.0);
    social.reportProgress("ach_car", 100.0, nullptr);
    // The time of the first unlock is kept to show that reporting 100 again does not replace it.
    const std::int64_t at = social.achievements()[1].unlockedAt;
    social.reportProgress("ach_car", 100.0, nullptr);
    EXPECT_EQ(social.achievements()[1].unlockedAt, at);
    int notices = 0;
    for (const auto& n : engine().app().notices())
        notices += n.text == "Achievement unlocked: New Wheels";
    EXPECT_EQ(notices, 1) << "told once, when it unlocks";
}

TEST_F(LocalSocialInTheGame, ItsScreensNeedAPlayerAndHoldTheGameWhileUp) {
    openScene("Empty", [](platform::Scene&) {});
    auto* social = dynamic_cast<LocalSocialService*>(&platform::outsideServices()->social());
    ASSERT_NE(social, nullptr);
    social->setCloseUnseen(false);  // as in the window, where the player closes it with X
    social->showAchievementsUI();
    EXPECT_EQ(social->screen(), platform::SocialScreen::None);
    EXPECT_TRUE(log_.contains("Social", "the achievements screen needs a signed-in player"));
    social->authenticate(nullptr);
    social->showLeaderboardUI();
    frames(1);
    EXPECT_EQ(social->screen(), platform::SocialScreen::Leaderboards);
    EXPECT_TRUE(engine().gamePaused());
    EXPECT_TRUE(log_.contains("Core", "Game held behind the leaderboard screen"));
    social->closeScreen();
    frames(1);
    EXPECT_FALSE(engine().gamePaused());
    EXPECT_TRUE(log_.contains("Core", "Game resumed after the leaderboard screen"));
}

// Headless nobody can close a service screen: each closes itself at the next frame, as a
// headless full-screen ad does, and the game is never held behind it.
TEST_F(LocalSocialInTheGame, HeadlessItsScreensCloseThemselves) {
    openScene("Empty", [](platform::Scene&) {});
    auto* social = dynamic_cast<LocalSocialService*>(&platform::outsideServices()->social());
    ASSERT_NE(social, nullptr);
    social->authenticate(nullptr);
    frames(1);
    for (auto show :
         {&LocalSocialService::showAchievementsUI, &LocalSocialService::showLeaderboardUI}) {
        (social->*show)();
        ASSERT_NE(social->screen(), platform::SocialScreen::None);
        frames(1);
        EXPECT_EQ(social->screen(), platform::SocialScreen::None);
        EXPECT_FALSE(engine().gamePaused());
    }
    EXPECT_TRUE(log_.contains("Social", "the achievements screen closed by itself"));
    EXPECT_TRUE(log_.contains("Social", "the leaderboard screen closed by itself"));
    EXPECT_FALSE(log_.contains("Game held behind"));
}

}  // namespace

namespace {

// A file that cannot be written is told to the player once, as progress that cannot be saved is.
TEST_F(LocalSocialInTheGame, AFileThatCannotBeWrittenIsToldOnce) {
    openScene("Empty", [](platform::Scene&) {});
    std::ofstream(dir_.path() / "afile") << "x";
    LocalSocialService nowhere(settingsIn(dir_.path() / "afile"));
    nowhere.authenticate(nullptr);
    nowhere.authenticate(nullptr);
    int told = 0;
    for (const auto& n : engine().app().notices())
        told += n.text.rfind("Achievements and scores cannot be saved: ", 0) == 0;
    EXPECT_EQ(told, 1);
}

}  // namespace
