#pragma once
// A level's picture in the level selection: its ground seen from the side, from the lead-in to
// the run-out, drawn in code in its theme's colours (the sky fading from its top to the horizon,
// the track's top, the earth below it, the pits of its gaps left open). Cheap: a few thousand
// pixels, made once when the menu is built.

#include "platform/render/texture.hpp"
#include "scenes/level_data.hpp"

namespace game {

/// A stretch of the level seen from the side, from `left` to `right` along the track and from
/// `bottom` to `top` up (metres), `width` by `height` pixels.
struct SideViewWindow {
    float left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f;
};
platform::Texture levelSideView(const LevelData& level, const SideViewWindow& window, int width,
                                int height);

/// The level's side view, `width` by `height` pixels.
platform::Texture levelThumbnail(const LevelData& level, int width, int height);

}  // namespace game
