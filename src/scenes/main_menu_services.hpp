#pragma once
// The main menu's service buttons: the achievements and the leaderboard of the social game
// service (whose player the menu signs in) and sharing the game.

#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"

namespace game {

/// A column at the left of the main menu panel `panel`, with the objects that carry the social
/// manager and the share button's component.
void buildMenuServiceButtons(platform::Scene& scene, platform::GameObject& panel);

}  // namespace game
