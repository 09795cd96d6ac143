#pragma once
// The settings panel and the controls overlay, as the main menu and the riding scenes carry
// them. Object names (an input file clicks them with `click NAME`):
//   settings: "MasterVolumeDown", "MasterVolumeUp" (and "EffectsVolume...", "EngineVolume..."),
//             "MuteButton", "FullscreenButton", "WindowSizeButton", "TiltDown", "TiltUp",
//             "GhostButton", a binding button per key of each control ("BindThrottle1",
//             "BindThrottle2", "BindThrottlePad", ..., "BindCheckpoint1"),
//             "SettingsDefaultsButton", "SettingsBackButton", "SettingsSaveButton"
//   controls overlay: "ControlsOkButton"

#include "platform/core/scene.hpp"

namespace game {

/// The settings panel, hidden, under `parent` (or at the root).
platform::GameObject& buildSettingsPanel(platform::Scene& scene, platform::GameObject* parent);

/// The controls overlay, under `parent`; shown at once, for a while, when `firstRide`.
platform::GameObject& buildControlsOverlay(platform::Scene& scene, platform::GameObject* parent,
                                           bool firstRide);

}  // namespace game
