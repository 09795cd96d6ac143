/*
 * Turns the text of a settings document into checked values, one block at a time. The parser hands
 * each block to a reader, which fills a local struct through a table of fields and a check and
 * copies it into the result as its last step, so a block is taken whole or not at all. A fault
 * ends its own block with a log line, and the next block is still read. The process-wide settings
 * are built this way on first use, and the social service's setup is derived from them.
 */
#include "services/service_settings.hpp"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "platform/base/files.hpp"
#include "platform/base/log.hpp"
#include "platform/data/json_fields.hpp"
#include "platform/data/json_file.hpp"

namespace game {

namespace {

using platform::data::field;
using platform::data::FieldFault;
using platform::data::nested;
using platform::data::required;

// True when `s` is `from` characters followed by exactly `count` digits and then ends. The size
// test comes first, so the iterator below cannot start past the end, and a trailing character
// fails the test.
bool digits(const std::string& s, std::size_t from, std::size_t count) {
    if (s.size() != from + count) return false;
    // The lambda takes an unsigned char because std::isdigit is undefined for negative values,
    // which a plain char can hold for bytes above 127.
    return std::all_of(s.begin() + static_cast<long>(from), s.end(),
                       [](unsigned char c) { return std::isdigit(c); });
}

/// "ca-app-pub-" and sixteen digits, then `separator` and ten digits.
bool publisherThen(const std::string& id, char separator) {
    static const std::string kPrefix = "ca-app-pub-";
    // The prefix has 11 characters, so `cut` is 27, the index of the separator. A whole id is 27 +
    // 1 + 10 = 38 characters long.
    const std::size_t cut = kPrefix.size() + 16;
    // The order matters: the size test must pass before id[cut] is read. The publisher part is cut
    // out as a string of its own because digits() wants its text to end with the digits; the
    // second call checks the rest, from index 28 to the end.
    return id.rfind(kPrefix, 0) == 0 && id.size() > cut && id[cut] == separator &&
           digits(id.substr(0, cut), kPrefix.size(), 16) && digits(id, cut + 1, 10);
}

// --- MedaitionSetting -------------------------------------------------------------------------

const auto kMediationFields =
    std::make_tuple(required("admobApId", &MediationValues::admobApId),
                    required("admobBannerAdId", &MediationValues::admobBannerAdId),
                    required("admobIntertetitalAdId", &MediationValues::admobIntertetitalAdId),
                    required("admobRewardedAdId", &MediationValues::admobRewardedAdId),
                    required("admobNativeAdId", &MediationValues::admobNativeAdId),
                    required("testAdDeviceId", &MediationValues::testAdDeviceId));

// Runs on values already read and throws at the first bad one, so a block with several bad ids
// reports one of them. The fault carries the JSON key, which must stay equal to the key in
// kMediationFields for the log to point at the right entry.
void validateMediation(const MediationValues& m) {
    if (!isAppId(m.admobApId))
        throw FieldFault("admobApId",
                         "admobApId must be an application id: ca-app-pub-, sixteen digits, '~' "
                         "and ten digits");
    // Pointers, not copies: the table lives no longer than this call, and `m` outlives it.
    const std::pair<const char*, const std::string*> units[] = {
        {"admobBannerAdId", &m.admobBannerAdId},
        {"admobIntertetitalAdId", &m.admobIntertetitalAdId},
        {"admobRewardedAdId", &m.admobRewardedAdId},
        {"admobNativeAdId", &m.admobNativeAdId}};
    for (const auto& [key, value] : units)
        if (!isAdUnitId(*value))
            throw FieldFault(key, std::string(key) +
                                      " must be an ad unit id: ca-app-pub-, sixteen digits, '/' "
                                      "and ten digits");
    if (!isTestDeviceId(m.testAdDeviceId))
        throw FieldFault("testAdDeviceId",
                         "testAdDeviceId must be 32 upper-case hexadecimal digits");
}

// --- GPGSIds ----------------------------------------------------------------------------------

const auto kSocialFields =
    std::make_tuple(required("leaderboard_score", &SocialIds::leaderboard_score),
                    required("achievement_level_1", &SocialIds::achievement_level_1),
                    required("achievement_car_unlocked", &SocialIds::achievement_car_unlocked),
                    required("achievement_finish_game", &SocialIds::achievement_finish_game));

// Checks the four identifiers that the "GPGSIds" block holds. postScoreLeaderboard is not among
// them because it comes from a key of its own and is checked where that key is read.
void validateSocial(const SocialIds& ids) {
    const std::pair<const char*, const std::string*> all[] = {
        {"leaderboard_score", &ids.leaderboard_score},
        {"achievement_level_1", &ids.achievement_level_1},
        {"achievement_car_unlocked", &ids.achievement_car_unlocked},
        {"achievement_finish_game", &ids.achievement_finish_game}};
    for (const auto& [key, value] : all)
        if (!isServiceId(*value))
            throw FieldFault(key, std::string(key) +
                                      " must be an identifier of the social game service "
                                      "(letters, digits, '_' and '-', 1 to 64)");
}

// --- localAds ---------------------------------------------------------------------------------

const auto kHouseAdFields = std::make_tuple(
    required("headline", &platform::HouseAd::headline), required("body", &platform::HouseAd::body),
    required("advertiser", &platform::HouseAd::advertiser),
    field("store", &platform::HouseAd::store), field("link", &platform::HouseAd::link));

// Replaces the list in `out` with the entries of `j`. Anything but an array throws before `out` is
// cleared, and the exception type is one that readBlock catches.
void readHouseAds(const nlohmann::json& j, std::vector<platform::HouseAd>& out) {
    if (!j.is_array()) throw nlohmann::json::type_error::create(302, "houseAds must be a list", &j);
    out.clear();
    for (const auto& each : j) {
        platform::HouseAd ad;
        // The check passed here is empty: beyond what the field table demands, no text is tested,
        // so an empty headline is accepted.
        platform::data::readFields(each, ad, kHouseAdFields, [](const platform::HouseAd&) {});
        out.push_back(std::move(ad));
    }
}

struct RewardDef {
    std::string type;
    double amount = 0.0;  // the SDK's own type: 0.1 is logged as 0.1
};

// The field table is used twice, first to read the values and then, in the check, to hold them to
// its ranges. The amount is limited to the range from 0 to 1e9.
void readReward(const nlohmann::json& j, RewardDef& out) {
    const auto fields = std::make_tuple(required("type", &RewardDef::type),
                                        required("amount", &RewardDef::amount, {0, 1e9}));
    platform::data::readFields(j, out, fields,
                               [&](const RewardDef& r) { platform::data::checkRanges(r, fields); });
}

// The "localAds" block as the file spells it. These initial values stand in for keys the block
// leaves out; if the block fails as a whole, the defaults of platform::LocalAdsSettings apply
// instead, since this struct is then dropped.
struct LocalAdsDef {
    float latencySeconds = 1.0f;
    float fillRate = 1.0f;
    int seed = 1;
    std::vector<platform::HouseAd> houseAds;
    RewardDef reward{"coins", 100.0};
};

const auto kLocalAdsFields = std::make_tuple(
    field("latencySeconds", &LocalAdsDef::latencySeconds, {0, 60}),
    field("fillRate", &LocalAdsDef::fillRate, {0, 1}), field("seed", &LocalAdsDef::seed, {1, 1e9}),
    nested("houseAds", &LocalAdsDef::houseAds, readHouseAds, false),
    nested("reward", &LocalAdsDef::reward, readReward, false));

// Translates the file's names into the SDK's. Call it after the range check: a seed from 1 to 1e9
// fits both int and uint32_t, so the cast keeps its value, while a negative one would wrap to a
// huge number.
platform::LocalAdsSettings toSdkSettings(const LocalAdsDef& d) {
    platform::LocalAdsSettings s;
    s.loadDelaySeconds = d.latencySeconds;
    s.fillRate = d.fillRate;
    s.seed = static_cast<std::uint32_t>(d.seed);
    s.houseAds = d.houseAds;
    s.reward = {d.reward.type, d.reward.amount};
    return s;
}

/// Runs `read` on the block `key`; a fault is one error line, and the block keeps its defaults.
template <class F>
void readBlock(const nlohmann::json& doc, const char* key, const std::string& file, F&& read) {
    try {
        // For a document that is not an object, such as "[]", find() returns end() too. Such a
        // text parses but then gives one "not found" line for each block asked for.
        const auto it = doc.find(key);
        if (it == doc.end())
            throw nlohmann::json::out_of_range::create(
                403, std::string("key '") + key + "' not found", &doc);
        // A missing key and a fault inside `read` leave by the same catch. `read` must therefore
        // store its result last, or a fault halfway would leave a block partly filled.
        read(*it);
    } catch (const nlohmann::json::exception& e) {
        platform::log::error("Settings", "{}", platform::jsonFault(file, e).what());
    }
}

}  // namespace

// Application ids and ad unit ids differ in the separator alone, so an id of one kind entered for
// the other is refused.
bool isAppId(const std::string& id) {
    return publisherThen(id, '~');
}

bool isAdUnitId(const std::string& id) {
    return publisherThen(id, '/');
}

// Lower-case hexadecimal fails: "AB" could be part of an id, "ab" could not.
bool isTestDeviceId(const std::string& id) {
    return id.size() == 32 && std::all_of(id.begin(), id.end(), [](unsigned char c) {
               return std::isdigit(c) || (c >= 'A' && c <= 'F');
           });
}

// An empty identifier is refused, which leaves the empty string free to mean "not set" in
// SocialIds.
bool isServiceId(const std::string& id) {
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-';
    });
}

// Does not throw for JSON faults: it logs them and returns what could be read. The four blocks are
// independent, so a bad ad id, for example, leaves the social identifiers in force.
ServiceSettings parseServiceSettings(const std::string& jsonText, const std::string& file) {
    ServiceSettings s;
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(jsonText);
    } catch (const nlohmann::json::exception& e) {
        platform::log::error("Settings", "{}", platform::jsonFault(file, e).what());
        // Without a document there are no blocks to try, so a text that does not parse costs one
        // error line and everything keeps its defaults.
        return s;
    }
    readBlock(doc, "MedaitionSetting", file, [&](const nlohmann::json& j) {
        MediationValues m;
        platform::data::readFields(j, m, kMediationFields, validateMediation);
        // Reached only if readFields returned, so s.mediation never holds an unchecked id.
        s.mediation = std::move(m);
    });
    readBlock(doc, "GPGSIds", file, [&](const nlohmann::json& j) {
        SocialIds ids;
        platform::data::readFields(j, ids, kSocialFields, validateSocial);
        // Copied member by member because s.social is filled from two blocks. Assigning `ids`
        // whole would also overwrite postScoreLeaderboard with the empty one in `ids`, and the
        // result would depend on the order of the blocks.
        s.social.leaderboard_score = ids.leaderboard_score;
        s.social.achievement_level_1 = ids.achievement_level_1;
        s.social.achievement_car_unlocked = ids.achievement_car_unlocked;
        s.social.achievement_finish_game = ids.achievement_finish_game;
    });
    readBlock(doc, "postScoreLeaderboard", file, [&](const nlohmann::json& j) {
        // is_string() goes first because get<std::string>() throws on other types; this way a
        // number and a malformed identifier give the same message.
        if (!j.is_string() || !isServiceId(j.get<std::string>()))
            throw nlohmann::json::other_error::create(
                501, "postScoreLeaderboard must be an identifier of the social game service", &j);
        s.social.postScoreLeaderboard = j.get<std::string>();
    });
    readBlock(doc, "localAds", file, [&](const nlohmann::json& j) {
        LocalAdsDef d;
        platform::data::readFields(j, d, kLocalAdsFields, [](const LocalAdsDef& def) {
            platform::data::checkRanges(def, kLocalAdsFields);
        });
        s.localAds = toSdkSettings(d);
    });
    return s;
}

// Builds on serviceSettings(), so the first call may read the data file. The titles are fixed here
// and the identifiers come from the settings.
platform::LocalSocialSettings localSocialSettings(std::filesystem::path file) {
    const SocialIds& ids = serviceSettings().social;
    platform::LocalSocialSettings s;
    s.file = std::move(file);
    s.achievements = {{ids.achievement_level_1, "First Level"},
                      {ids.achievement_car_unlocked, "New Wheels"},
                      {ids.achievement_finish_game, "The Whole Game"}};
    s.leaderboards = {{ids.leaderboard_score, "Score"}, {ids.postScoreLeaderboard, "Test Scores"}};
    // Identifiers that failed their check are empty: nothing can report to those.
    std::erase_if(s.achievements, [](const auto& e) { return e.id.empty(); });
    // The lists shrink separately. If only postScoreLeaderboard failed its check, "Score" stays
    // and "Test Scores" goes; if "GPGSIds" failed, the achievements list ends empty.
    std::erase_if(s.leaderboards, [](const auto& e) { return e.id.empty(); });
    return s;
}

// The local static is initialised once, even if several threads arrive together, and the reference
// stays valid until the program exits. Later edits to the file are not seen by a running process.
const ServiceSettings& serviceSettings() {
    static const ServiceSettings settings = [] {
        const std::filesystem::path path = platform::dataDirectory() / "settings.json";
        try {
            return parseServiceSettings(
                platform::files::readFile(path, platform::kMaxDataFileBytes), "settings.json");
        } catch (const platform::files::FileError& e) {
            // A file that cannot be read gives default settings, and these are kept like any
            // others: later calls do not try the file again.
            platform::log::error("Settings", "data file {}", e.what());
            return ServiceSettings{};
        }
    }();
    return settings;
}

}  // namespace game
