#pragma once
// What a drawn surface is made of. The renderer gives each its own procedural texture and
// shininess; scene data names them ("dirt", "rock", ...) and the colour of a MeshRenderer tints
// them. Plain is the untextured, evenly lit colour.

#include <optional>
#include <string_view>

namespace platform {

enum class Surface {
    Plain,
    Dirt,
    Grass,
    Rock,
    Sand,
    Mud,
    Snow,
    Wood,
    Metal,
    Rust,
    Asphalt,
    Concrete,
    Brick,
    Rubber,
    Paint,
    Cloth,
    Glass,
};

/// The data name of a surface ("dirt", "concrete", ...), lower case.
std::string_view surfaceName(Surface surface);
/// The surface with that data name; empty for an unknown one.
std::optional<Surface> surfaceNamed(std::string_view name);

}  // namespace platform
