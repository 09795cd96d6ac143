/*
 * Reads a level's look from JSON, hands it to the renderer and answers what a surface does to a
 * bike. The field tables tie each JSON key to a member and to its range or reader; readTheme runs
 * them and then checks rules that span several values. Bad input ends in an exception. applyTheme
 * takes over the sky, fog, light and backdrop, while the palette colours are looked up through
 * LevelTheme::color.
 */
#include "scenes/level_theme.hpp"

#include <array>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/data/json_fields.hpp"

namespace game {

using platform::Backdrop;
using platform::Surface;
using platform::data::field;
using platform::data::nested;
using platform::data::Range;

namespace {

constexpr Range kUnit{0.0, 1.0};
constexpr Range kDirection{-1.0, 1.0};
// Bounds both fog distances separately; their order is checked in readTheme.
constexpr Range kFogDistance{1.0, 5000.0};

// Serves both directions, name to value in readBackdrop and value to name in backdropName. A new
// backdrop needs a row here, a larger array size and a mention in readBackdrop's message.
constexpr std::array<std::pair<Backdrop, std::string_view>, 7> kBackdrops{{
    {Backdrop::None, "none"},
    {Backdrop::Hills, "hills"},
    {Backdrop::Mountains, "mountains"},
    {Backdrop::Dunes, "dunes"},
    {Backdrop::Forest, "forest"},
    {Backdrop::Skyline, "skyline"},
    {Backdrop::Harbour, "harbour"},
}};

void readBackdrop(const nlohmann::json& j, Backdrop& out) {
    if (j.is_string()) {
        for (const auto& [backdrop, name] : kBackdrops) {
            if (j.get<std::string>() == name) {
                out = backdrop;
                return;
            }
        }
    }
    // Both a value that is no string and an unknown name end here, with `out` untouched.
    throw nlohmann::json::type_error::create(
        302, "a backdrop is none, hills, mountains, dunes, forest, skyline or harbour", &j);
}

const auto kMaterialFields =
    std::make_tuple(nested("surface", &Material::surface, readSurface, false),
                    field("color", &Material::color, kUnit));

void readMaterial(const nlohmann::json& j, Material& out) {
    platform::data::readFields(j, out, kMaterialFields, [](const Material& m) {
        platform::data::checkRanges(m, kMaterialFields);
    });
}

const auto kThemeFields = std::make_tuple(
    field("sky", &LevelTheme::sky, kUnit), field("skyTop", &LevelTheme::skyTop, kUnit),
    field("clouds", &LevelTheme::clouds, kUnit), field("fog", &LevelTheme::fog, kUnit),
    field("fogStart", &LevelTheme::fogStart, kFogDistance),
    field("fogEnd", &LevelTheme::fogEnd, kFogDistance), field("sun", &LevelTheme::sun, kUnit),
    field("sunDirection", &LevelTheme::sunDirection, kDirection),
    field("ambient", &LevelTheme::ambient, kUnit),
    nested("backdrop", &LevelTheme::backdrop, readBackdrop, false),
    field("backdropColor", &LevelTheme::backdropColor, kUnit),
    nested("track", &LevelTheme::track, readMaterial, false),
    nested("land", &LevelTheme::land, readMaterial, false),
    nested("earth", &LevelTheme::earth, readMaterial, false),
    field("paint", &LevelTheme::paint, kUnit), field("trim", &LevelTheme::trim, kUnit));

}  // namespace

std::string_view backdropName(Backdrop backdrop) {
    for (const auto& [b, name] : kBackdrops)
        if (b == backdrop) return name;
    return "none";
}

// The name is resolved at the time of the call, so one tint gives different colours under
// different themes. A tint named "land" returns land.color and its own rgb is ignored.
glm::vec3 LevelTheme::color(const Tint& tint) const {
    if (tint.name == "track") return track.color;
    if (tint.name == "land") return land.color;
    if (tint.name == "earth") return earth.color;
    if (tint.name == "paint") return paint;
    if (tint.name == "trim") return trim;
    // An empty name lands here, and so does a name outside the palette.
    return tint.rgb;
}

void readTheme(const nlohmann::json& j, LevelTheme& out) {
    platform::data::readFields(j, out, kThemeFields, [](const LevelTheme& t) {
        platform::data::checkRanges(t, kThemeFields);
        // Equal distances are refused too. Defaults count: a theme that sets just fogStart to 300
        // fails against the default fogEnd of 260.
        if (t.fogEnd <= t.fogStart)
            throw platform::data::FieldFault("fogEnd", "fogEnd must lie beyond fogStart");
        // The range check lets [0, 0, 0] through, which applyTheme could not normalize. [0.05,
        // 0.05, 0] has a length of about 0.07 and is refused as well.
        if (glm::length(t.sunDirection) < 0.1f)
            throw platform::data::FieldFault("sunDirection", "sunDirection must point somewhere");
    });
}

void readTint(const nlohmann::json& j, Tint& out) {
    if (j.is_string()) {
        const std::string name = j.get<std::string>();
        // Keep these names in step with LevelTheme::color: one accepted here but unknown there
        // would be drawn in the tint's rgb.
        for (const char* known : {"track", "land", "earth", "paint", "trim"}) {
            if (name == known) {
                // Assigning a whole new Tint also puts rgb back to its default, so no earlier
                // colour lingers.
                out = {.name = name};
                return;
            }
        }
        throw nlohmann::json::other_error::create(
            501, "'" + name + "' is no colour of the theme (track, land, earth, paint, trim)", &j);
    }
    // Read into a local first, so that a colour out of range throws before `out` changes.
    glm::vec3 rgb{0.0f};
    platform::data::detail::readValue(j, rgb);
    if (!platform::data::detail::inRange(rgb, kUnit))
        throw nlohmann::json::other_error::create(501, "each part of a colour is from 0 to 1", &j);
    out = {.name = "", .rgb = rgb};
}

void readSurface(const nlohmann::json& j, Surface& out) {
    if (j.is_string()) {
        if (auto s = platform::surfaceNamed(j.get<std::string>())) {
            out = *s;
            return;
        }
    }
    // Reached for a non-string as well as for an unknown name. The list is typed by hand and has
    // to follow the names surfaceNamed accepts.
    throw nlohmann::json::type_error::create(
        302,
        "a surface is one of plain, dirt, grass, rock, sand, mud, snow, wood, metal, rust, "
        "asphalt, concrete, brick, rubber, paint, cloth, glass",
        &j);
}

void applyTheme(const LevelTheme& theme, platform::RenderSettings& settings) {
    settings.skyColor = theme.sky;
    settings.skyTop = theme.skyTop;
    settings.cloudCover = theme.clouds;
    settings.ambient = theme.ambient;
    // A theme's direction may have any length from 0.1 up. The default (-0.4, -1, -0.3) is about
    // 1.118 long and becomes roughly (-0.36, -0.89, -0.27).
    settings.lightDirection = glm::normalize(theme.sunDirection);
    settings.lightColor = theme.sun;
    settings.fogColor = theme.fog;
    settings.fogStart = theme.fogStart;
    settings.fogEnd = theme.fogEnd;
    settings.backdrop = theme.backdrop;
    settings.backdropColor = theme.backdropColor;
}

bool spraysDirt(Surface surface) {
    switch (surface) {
        case Surface::Dirt:
        case Surface::Mud:
        case Surface::Sand:
        case Surface::Grass:
        case Surface::Snow:
            return true;
        // A surface added later throws no dirt until it is listed above.
        default:
            return false;
    }
}

// The factors run from 0.5 on snow and glass to 1.1 on rubber, the one surface above 1.
float gripOf(Surface surface) {
    switch (surface) {
        case Surface::Rock:
        case Surface::Concrete:
        case Surface::Asphalt:
        case Surface::Brick:
            return 1.0f;
        case Surface::Rubber:
            return 1.1f;
        case Surface::Grass:
        case Surface::Rust:
            return 0.8f;
        case Surface::Wood:
            return 0.85f;
        case Surface::Sand:
        case Surface::Metal:
        case Surface::Paint:
            return 0.7f;
        case Surface::Mud:
            return 0.6f;
        case Surface::Snow:
        case Surface::Glass:
            return 0.5f;
        default:
            // Of the surfaces readSurface lists, plain, dirt and cloth get this value.
            return 0.9f;  // dirt and the rest
    }
}

}  // namespace game
