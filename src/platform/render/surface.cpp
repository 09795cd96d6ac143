/*
 * Maps surfaces to their data names and back by a linear search of one table, so both directions
 * agree.
 */
#include "platform/render/surface.hpp"

#include <array>
#include <utility>

namespace platform {

namespace {

// One row per enumerator; a surface without a row would be reported as "plain".
constexpr std::array<std::pair<Surface, std::string_view>, 17> kNames{{
    {Surface::Plain, "plain"},
    {Surface::Dirt, "dirt"},
    {Surface::Grass, "grass"},
    {Surface::Rock, "rock"},
    {Surface::Sand, "sand"},
    {Surface::Mud, "mud"},
    {Surface::Snow, "snow"},
    {Surface::Wood, "wood"},
    {Surface::Metal, "metal"},
    {Surface::Rust, "rust"},
    {Surface::Asphalt, "asphalt"},
    {Surface::Concrete, "concrete"},
    {Surface::Brick, "brick"},
    {Surface::Rubber, "rubber"},
    {Surface::Paint, "paint"},
    {Surface::Cloth, "cloth"},
    {Surface::Glass, "glass"},
}};

}  // namespace

std::string_view surfaceName(Surface surface) {
    for (const auto& [s, name] : kNames)
        if (s == surface) return name;
    return "plain";
}

std::optional<Surface> surfaceNamed(std::string_view name) {
    // The match is exact and case-sensitive: "dirt" is found, "Dirt" gives nullopt.
    for (const auto& [s, n] : kNames)
        if (n == name) return s;
    return std::nullopt;
}

}  // namespace platform
