#pragma once
// The developer scenes of the services, outside the game's flow: "Test" (the social game
// service's and the share sheet's buttons, a native ad; the social screen's scene switch loads
// it), "DialogTest" (one button per dialog and toast) and "AdsTest" (one button per operation of
// the ads facade). `--scene NAME` opens them.

namespace game::scenes {

inline constexpr const char* kTest = "Test";
inline constexpr const char* kDialogTest = "DialogTest";
inline constexpr const char* kAdsTest = "AdsTest";

}  // namespace game::scenes
