#pragma once
// The results scene "Game Over", carrying the numbered levels' results screen (FinalGameOver).

#include "platform/core/scene.hpp"

namespace game {

/// Fills `scene` with the results screen: the three result panels with their buttons, the
/// earnings and time texts, the rate prompt, the loading panel and bar, and the ads facade.
void buildGameOverScene(platform::Scene& scene);

}  // namespace game
