#pragma once
// Building blocks for meshes made in code: the round and the profiled shapes a model is made of
// (tyres, tubes, turned parts, cut-out plates, rounded boxes), and a merge that puts the pieces
// of a model into one mesh with their own placement, colour and surface.
//
// Every shape comes wound counter-clockwise seen from outside, with smooth per-vertex normals
// (hard edges where a shape has corners), and `uv` in metres along its surface, so procedural
// textures keep their scale. No GL here.

#include <glm/glm.hpp>

#include <optional>
#include <vector>

#include "platform/render/mesh.hpp"

namespace platform::meshes {

/// A ring of round section around the z axis, centred on the origin: `major` from the axis to
/// the middle of the section, `minor` the section's radius. With `treadKnobs` > 0 the outer side
/// carries that many blocks around, standing `treadDepth` proud (a knobbly tyre).
struct TorusDef {
    float major = 0.3f;
    float minor = 0.05f;
    int segments = 48;  // around the axis
    int sides = 12;     // around the section
    int treadKnobs = 0;
    float treadDepth = 0.0f;
};
Mesh torus(const TorusDef& def);

/// A tube of round section along a path of points (at least two), ends closed by flat caps, or
/// a ring when `closed` (the last point joins the first). The section keeps its twist small
/// along the bends.
Mesh tube(const std::vector<glm::vec3>& path, float radius, int sides = 8, bool closed = false);

/// A turned part: the profile's points (radius >= 0, height) revolved about the y axis. A point
/// given twice in a row makes a sharp edge there; a profile that starts or ends at radius 0 is
/// closed at that end.
Mesh lathe(const std::vector<glm::vec2>& profile, int segments = 24);

/// A flat outline in the x-y plane (a simple polygon, either way round, concave allowed) pushed
/// `depth` along z, centred on z = 0, with both faces. `smoothSides` rounds the walls between
/// corners (a tank) instead of keeping every corner sharp (a plate).
Mesh extrude(const std::vector<glm::vec2>& outline, float depth, bool smoothSides = false);

/// A box of `size` centred on the origin whose edges and corners are cut by `bevel` and shaded
/// round.
Mesh bevelledBox(glm::vec3 size, float bevel);

/// Sets every vertex's colour and surface.
void paint(Mesh& mesh, glm::vec3 color, std::optional<Surface> surface = std::nullopt);

/// Adds `part` to `into`, moved by `transform` (normals follow, a mirroring transform keeps the
/// faces outward); with a colour or surface given, its vertices take them.
void append(Mesh& into, const Mesh& part, const glm::mat4& transform = glm::mat4(1.0f),
            std::optional<glm::vec3> color = std::nullopt,
            std::optional<Surface> surface = std::nullopt);

/// Sets each vertex's normal to the mean of the faces around it (faces meeting at a repeated
/// vertex stay apart: that is how a seam or a sharp edge is kept).
void smoothNormals(Mesh& mesh);

/// Lowest and highest corner of the mesh's points; both zero for an empty mesh.
std::pair<glm::vec3, glm::vec3> bounds(const Mesh& mesh);

}  // namespace platform::meshes
