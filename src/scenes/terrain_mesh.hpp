#pragma once
// The drawn ground, built from the track's profile: the top of a stretch of it as a band across
// the riding plane, the earth below it down to the floor, and flat plates. Used by the terrain
// and obstacle builders only.

#include <cstddef>

#include <glm/glm.hpp>

#include "platform/render/mesh.hpp"
#include "scenes/terrain.hpp"

namespace game::terrain_mesh {

/// Adds a quad (corners in order around it) facing `outward`, whichever way round the corners
/// were given; `normals` per corner (all `outward` for a flat face).
void addQuad(platform::Mesh& mesh, const glm::vec3 (&corners)[4], const glm::vec3 (&normals)[4],
             const glm::vec2 (&uvs)[4], glm::vec3 outward);
/// A flat quad, its texture in metres along its first two edges.
void addFlatQuad(platform::Mesh& mesh, const glm::vec3 (&corners)[4], glm::vec3 outward);

/// The top of edges [from, to) of `run`, from z0 to z1: smooth where the profile bends gently,
/// with hard edges at kinks and the sheer faces of steps; u runs along the ground in metres.
platform::Mesh topBand(const ProfileRun& run, std::size_t from, std::size_t to, float z0, float z1);

/// The earth under `run` from z0 to z1: its front and back faces from the top down to `floor`,
/// and its ends (the walls of a pit, a cliff at the world's edge).
platform::Mesh earthBody(const ProfileRun& run, float floor, float z0, float z1);

/// A level plate at height y, facing up.
platform::Mesh plate(glm::vec2 x, glm::vec2 z, float y);

}  // namespace game::terrain_mesh
