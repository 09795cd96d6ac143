#pragma once
// MedaitionSetting: the ad settings every ad request is made with, read from data/settings.json
// once, when first used (see service_settings.hpp for their forms and checks).

#include <string>

#include "services/service_settings.hpp"

namespace game {

class MedaitionSetting {
  public:
    /// The application id the ads SDK starts with.
    static const std::string& admobApId() { return values().admobApId; }
    /// The ad unit of the top banner and of the medium rectangle.
    static const std::string& admobBannerAdId() { return values().admobBannerAdId; }
    static const std::string& admobIntertetitalAdId() { return values().admobIntertetitalAdId; }
    static const std::string& admobRewardedAdId() { return values().admobRewardedAdId; }
    static const std::string& admobNativeAdId() { return values().admobNativeAdId; }
    /// Registered as a test device in every ad request.
    static const std::string& testAdDeviceId() { return values().testAdDeviceId; }

  private:
    static const MediationValues& values() { return serviceSettings().mediation; }
};

}  // namespace game
