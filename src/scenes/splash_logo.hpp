#pragma once
// The game's logo on the splash: a trials wheel drawn in code (knobbly tyre, rim, spokes, hub)
// over which the name stands as a headline with a drop shadow.

#include <glm/glm.hpp>

#include "platform/core/scene.hpp"
#include "platform/render/texture.hpp"

namespace platform {
class GameObject;
}

namespace game {

/// A wheel `size` pixels square on a clear background; `rim` colours the rim and the hub.
platform::Texture wheelEmblem(int size, glm::vec4 rim);

/// The logo under `card`: the wheel, the name in capitals with its shadow, and a stripe.
void addSplashLogo(platform::Scene& scene, platform::GameObject& card, glm::vec4 accent);

}  // namespace game
