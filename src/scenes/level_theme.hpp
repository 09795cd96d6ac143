#pragma once
// A level's look, as its data file's "theme" gives it: the sky, the fog and the light (which the
// scene's RenderSettings take), the backdrop on the horizon, and the palette its pieces are
// drawn in: what the track, the land beside it and the earth under it are made of, and the paint
// of its man-made things. Every key may be left out; the defaults are a clear day over dirt.
//
//   "theme": {
//     "sky": [0.55, 0.75, 0.95], "skyTop": [0.25, 0.5, 0.9], "clouds": 0.3,
//     "fog": [0.62, 0.75, 0.88], "fogStart": 60, "fogEnd": 260,
//     "sun": [1, 0.96, 0.88], "sunDirection": [-0.4, -1, -0.3], "ambient": [0.35, 0.35, 0.4],
//     "backdrop": "hills", "backdropColor": [0.4, 0.55, 0.45],
//     "track": {"surface": "dirt", "color": [0.45, 0.33, 0.22]},
//     "land": {"surface": "grass", "color": [0.3, 0.5, 0.25]},
//     "earth": {"surface": "rock", "color": [0.4, 0.35, 0.3]},
//     "paint": [0.8, 0.2, 0.1], "trim": [0.9, 0.8, 0.2]
//   }
//
// Pieces name their colour by one of the palette's names ("track", "land", "earth", "paint",
// "trim") or give one of their own as [r, g, b].

#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/render/camera.hpp"
#include "platform/render/surface.hpp"

namespace game {

/// What a piece is made of, as drawn: its surface and its colour.
struct Material {
    platform::Surface surface = platform::Surface::Plain;
    glm::vec3 color{0.8f};
};

/// A colour as a data file gives it: one of the theme's palette by name, or one of its own.
struct Tint {
    std::string name{};  // "track", "land", "earth", "paint", "trim"; empty: `rgb`
    glm::vec3 rgb{0.8f};
};

struct LevelTheme {
    glm::vec3 sky{0.52f, 0.72f, 0.92f};
    glm::vec3 skyTop{0.28f, 0.50f, 0.85f};
    float clouds = 0.3f;
    glm::vec3 fog{0.62f, 0.75f, 0.88f};
    float fogStart = 60.0f;
    float fogEnd = 260.0f;
    glm::vec3 sun{1.0f, 0.96f, 0.88f};
    glm::vec3 sunDirection{-0.4f, -1.0f, -0.3f};
    glm::vec3 ambient{0.35f, 0.35f, 0.4f};
    platform::Backdrop backdrop = platform::Backdrop::Hills;
    glm::vec3 backdropColor{0.45f, 0.55f, 0.50f};
    Material track{platform::Surface::Dirt, {0.45f, 0.34f, 0.23f}};
    Material land{platform::Surface::Grass, {0.33f, 0.5f, 0.24f}};
    Material earth{platform::Surface::Dirt, {0.36f, 0.27f, 0.19f}};
    glm::vec3 paint{0.8f, 0.22f, 0.12f};
    glm::vec3 trim{0.92f, 0.78f, 0.2f};

    /// The colour `tint` stands for in this theme.
    glm::vec3 color(const Tint& tint) const;
};

/// A backdrop's name in a theme ("hills").
std::string_view backdropName(platform::Backdrop backdrop);

/// Reads a "theme" object; JSON errors carry their path.
void readTheme(const nlohmann::json& j, LevelTheme& out);
/// Reads a colour: a palette name or [r, g, b] with each part from 0 to 1.
void readTint(const nlohmann::json& j, Tint& out);
/// Reads a surface by its name ("dirt", "rock", ...).
void readSurface(const nlohmann::json& j, platform::Surface& out);

/// The scene's look from the theme: sky, clouds, fog, light, backdrop.
void applyTheme(const LevelTheme& theme, platform::RenderSettings& settings);

/// Whether a bike's rear wheel throws dirt on this surface (loose ground: dirt, mud, sand, grass,
/// snow).
bool spraysDirt(platform::Surface surface);
/// How well a tyre grips this surface (multiplied by the tyre's own grip).
float gripOf(platform::Surface surface);

}  // namespace game
