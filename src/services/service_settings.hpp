#pragma once
// The services' deployment settings, from data/settings.json: the ad settings (the application
// id, the ad unit ids and the test device of "MedaitionSetting"), the social game service's
// identifiers ("GPGSIds", and the leaderboard "postScoreLeaderboard" of the test screen), and how
// our own house-ad network behaves ("localAds"). They change per store and per release, never
// with the game's logic. They are not secrets, but the log never gets a whole settings file:
// a bad value is one error line naming its key.
//
// Each block is checked when it is read: the ad ids against the SDK's forms (an application id
// is a publisher id, "~" and ten digits; an ad unit id a publisher id, "/" and ten digits; a
// publisher id "ca-app-pub-" and sixteen digits; the test device 32 upper-case hexadecimal
// digits), the service identifiers as plain identifiers (letters, digits, "_" and "-", at most
// 64). A block that fails is left empty (its defaults) and the others still count: with no ad
// ids every ad load fails, and says why in the log.

#include <string>

#include <filesystem>

#include "platform/services/local_ads_sdk.hpp"
#include "platform/services/local_social_service.hpp"

namespace game {

struct MediationValues {
    std::string admobApId;
    std::string admobBannerAdId;
    std::string admobIntertetitalAdId;
    std::string admobRewardedAdId;
    std::string admobNativeAdId;
    std::string testAdDeviceId;
};

struct SocialIds {
    std::string leaderboard_score;
    std::string achievement_level_1;
    std::string achievement_car_unlocked;
    std::string achievement_finish_game;
    std::string postScoreLeaderboard;
};

struct ServiceSettings {
    MediationValues mediation;
    SocialIds social;
    platform::LocalAdsSettings localAds;
};

/// Reads the services' blocks of a settings document (its JSON text); `file` names it in the
/// error lines, which go to the log.
ServiceSettings parseServiceSettings(const std::string& jsonText, const std::string& file);

/// The settings of this process: data/settings.json, read once on first use.
const ServiceSettings& serviceSettings();

/// What our own social game service knows of this game: its achievements and leaderboards with
/// the titles its screens show, kept in `file`.
platform::LocalSocialSettings localSocialSettings(std::filesystem::path file);

// The forms the SDK's ids take.
bool isAppId(const std::string& id);
bool isAdUnitId(const std::string& id);
bool isTestDeviceId(const std::string& id);
bool isServiceId(const std::string& id);

}  // namespace game
