// The services' settings: the game's own file passes its checks; a value out of its form is one
// error naming its key, its block is left empty and the other blocks still count.

#include <gmock/gmock.h>

#include <fmt/format.h>

#include "services/gpgs_ids.hpp"
#include "services/medaition_setting.hpp"
#include "services/service_settings.hpp"
#include "support/test_engine.hpp"

namespace {

using game::parseServiceSettings;

// Checks the settings from two sides: the game's own file through its accessors, and small
// documents passed as text to parseServiceSettings(). A fault does not throw here; it shows as an
// error line, counted by a LogCapture, and as empty or default values in the result. kGood is a
// document that parses without an error, and with() swaps one piece of it, so that each bad
// document has a single fault.
TEST(ServiceSettings, TheGamesOwnFilePassesItsChecks) {
    platform::log::LogCapture log;
    EXPECT_TRUE(game::isAppId(game::MedaitionSetting::admobApId()));
    // Taking these addresses works only because the accessors return references to strings that
    // outlive the call.
    for (const std::string* unit :
         {&game::MedaitionSetting::admobBannerAdId(),
          &game::MedaitionSetting::admobIntertetitalAdId(),
          &game::MedaitionSetting::admobRewardedAdId(), &game::MedaitionSetting::admobNativeAdId()})
        EXPECT_TRUE(game::isAdUnitId(*unit)) << *unit;
    EXPECT_TRUE(game::isTestDeviceId(game::MedaitionSetting::testAdDeviceId()));
    EXPECT_FALSE(game::GPGSIds::achievement_level_1().empty());
    EXPECT_FALSE(game::serviceSettings().localAds.houseAds.empty());
    EXPECT_EQ(log.errors(), 0);
}

// The rows below find their place in this text by exact match, so a change to an id or to the
// spacing here must be made there too. Each ad unit ends in a different repeated digit, which lets
// a short piece such as "/2222222222" pick out one unit.
const char* const kGood = R"({
  "MedaitionSetting": {
    "admobApId": "ca-app-pub-1234567890123456~1234567890",
    "admobBannerAdId": "ca-app-pub-1234567890123456/1111111111",
    "admobIntertetitalAdId": "ca-app-pub-1234567890123456/2222222222",
    "admobRewardedAdId": "ca-app-pub-1234567890123456/3333333333",
    "admobNativeAdId": "ca-app-pub-1234567890123456/4444444444",
    "testAdDeviceId": "0123456789ABCDEF0123456789ABCDEF"
  },
  "GPGSIds": {"leaderboard_score": "board_1", "achievement_level_1": "ach-1",
              "achievement_car_unlocked": "ach_2", "achievement_finish_game": "ach3"},
  "postScoreLeaderboard": "board_2",
  "localAds": {"latencySeconds": 0.5, "fillRate": 0.8, "seed": 3,
               "reward": {"type": "coins", "amount": 50},
               "houseAds": [{"headline": "H", "body": "B", "advertiser": "A"}]}
})";

// Replaces the first occurrence only. The piece must occur in kGood: otherwise find() gives npos
// and replace() throws std::out_of_range.
std::string with(const std::string& from, const std::string& to) {
    std::string doc = kGood;
    doc.replace(doc.find(from), from.size(), to);
    return doc;
}

TEST(ServiceSettings, AGoodDocumentGivesEveryValue) {
    platform::log::LogCapture log;
    const auto s = parseServiceSettings(kGood, "settings.json");
    EXPECT_EQ(log.errors(), 0);
    EXPECT_EQ(s.mediation.admobNativeAdId, "ca-app-pub-1234567890123456/4444444444");
    EXPECT_EQ(s.social.achievement_level_1, "ach-1");
    EXPECT_EQ(s.social.postScoreLeaderboard, "board_2");
    EXPECT_FLOAT_EQ(static_cast<float>(s.localAds.fillRate), 0.8f);
    EXPECT_EQ(s.localAds.seed, 3u);
    EXPECT_EQ(s.localAds.reward.amount, 50.0);
    // An assertion that ends the test, because the next line indexes the first house ad.
    ASSERT_EQ(s.localAds.houseAds.size(), 1u);
    EXPECT_EQ(s.localAds.houseAds[0].store, "") << "the store may be left out";
}

// The reward a watched video pays is logged as the settings give it ("... for 0.1 coins"): read as
// the SDK's own type, not through a narrower one that shows as 0.10000000149011612.
TEST(ServiceSettings, TheRewardAmountIsKeptAsWritten) {
    // Kept as text so that the same characters go into the document and are compared with the
    // output. 0.1 and 0.3 are the ones that catch a narrowing to float; 2.5 and 100 are exact in a
    // float and check the plain formatting.
    for (const char* amount : {"0.1", "2.5", "100", "0.3"}) {
        SCOPED_TRACE(amount);
        const auto s = parseServiceSettings(
            with("\"amount\": 50", std::string("\"amount\": ") + amount), "settings.json");
        EXPECT_EQ(fmt::format("{}", s.localAds.reward.amount), amount);
    }
}

TEST(ServiceSettings, AValueOutOfItsFormIsAnErrorNamingItsKey) {
    struct Case {
        const char* from;
        const char* to;
        const char* key;
    };
    // The app id takes '~' before its last digits and an ad unit takes '/', so the first and
    // fourth rows swap them. Others shorten a number (nine digits for ten), put a letter among
    // digits, use lower-case hex, a space, an empty id or quotes, and raise a rate above 1.
    const Case cases[] = {
        {"~1234567890\"", "/1234567890\"", "admobApId"},
        {"pub-1234567890123456/1111111111", "pub-123/1111111111", "admobBannerAdId"},
        {"/2222222222", "/222222222", "admobIntertetitalAdId"},
        {"/3333333333", "~3333333333", "admobRewardedAdId"},
        {"/4444444444", "/44444444x4", "admobNativeAdId"},
        {"0123456789ABCDEF0123456789ABCDEF", "0123456789abcdef0123456789abcdef", "testAdDeviceId"},
        {"\"ach-1\"", "\"ach 1\"", "achievement_level_1"},
        {"\"board_1\"", "\"\"", "leaderboard_score"},
        {"\"board_2\"", "\"x'; --\"", "postScoreLeaderboard"},
        {"\"fillRate\": 0.8", "\"fillRate\": 1.5", "fillRate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A new capture for each row, so the count of one error belongs to this row alone.
        platform::log::LogCapture log;
        const auto s = parseServiceSettings(with(c.from, c.to), "settings.json");
        // Stops the test before back() is called on what could be an empty list.
        ASSERT_EQ(log.errors(), 1);
        const std::string line = log.lines().back().text;
        EXPECT_THAT(line, testing::HasSubstr("settings.json"));
        EXPECT_THAT(line, testing::HasSubstr(c.key));
        // The banner id is intact in every row but its own, so a message that quoted the document
        // would contain it.
        EXPECT_THAT(line,
                    testing::Not(testing::HasSubstr("ca-app-pub-1234567890123456/1111111111")))
            << "the line names the key, it does not copy the file";
    }
    // The block at fault is empty; the others are read.
    const auto s = parseServiceSettings(with("/2222222222", "/22"), "settings.json");
    // Only the interstitial id was spoilt, yet the valid app id is gone as well: a block is taken
    // whole or not at all.
    EXPECT_EQ(s.mediation.admobApId, "");
    EXPECT_EQ(s.social.leaderboard_score, "board_1");
}

TEST(ServiceSettings, AMissingBlockOrABrokenFileGivesTheDefaults) {
    platform::log::LogCapture log;
    const auto broken = parseServiceSettings("{ not json", "settings.json");
    EXPECT_EQ(broken.mediation.admobApId, "");
    EXPECT_EQ(log.errors(), 1);
    const auto bare = parseServiceSettings("{}", "settings.json");
    // Compared with a freshly made LocalAdsSettings, so the test follows the default if it
    // changes.
    EXPECT_EQ(bare.localAds.loadDelaySeconds, platform::LocalAdsSettings{}.loadDelaySeconds);
    // The same capture still holds the error of the broken text, so only the last line is read;
    // this needs the missing 'localAds' to be the last thing reported for an empty document.
    EXPECT_THAT(log.lines().back().text, testing::HasSubstr("'localAds' not found"));
}

}  // namespace
