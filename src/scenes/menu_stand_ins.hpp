#pragma once
// The splash, main menu and results scenes as they stand until their screens are built: the
// splash moves on to the main menu after 4 s, the other two note their arrival in the log.

#include "platform/core/scene.hpp"

namespace game {

void buildSplashScene(platform::Scene& scene);
void buildMainmenuStandIn(platform::Scene& scene);
void buildGameOverStandIn(platform::Scene& scene);

}  // namespace game
