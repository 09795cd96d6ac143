#pragma once
// The splash scene (build position 0) and "Mainmenu": the main menu, the garage and the level
// selection as panels of one scene, switched behind a loading panel.

#include "platform/core/scene.hpp"

namespace game {

/// Which garage the menu carries: the full one (eight bikes, price label, free cash behind a
/// video) or the compact one (five bikes, a camera that glides from bike to bike).
enum class GarageVariant { Full, Compact };

void buildSplashScene(platform::Scene& scene);
void buildMainmenuScene(platform::Scene& scene, GarageVariant garage = GarageVariant::Full);

}  // namespace game
