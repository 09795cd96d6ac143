#pragma once
// The shapes a MeshRenderer can show, as plain vertex and index lists (no GL here). Each fits
// the unit box centred on the origin, faces wound counter-clockwise seen from outside (in a
// right-handed frame), with one normal per vertex.

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

#include "platform/render/mesh_renderer.hpp"

namespace platform::backend {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles
};

MeshData boxMesh();
MeshData sphereMesh(int slices = 24, int stacks = 16);
/// Along y, with both caps.
MeshData cylinderMesh(int slices = 24);
/// A capsule of diameter 1 whose total height is `heightOverDiameter` (at least 1: below that it
/// is a sphere). The caller scales it by the diameter, so the round ends stay round.
MeshData capsuleMesh(float heightOverDiameter, int slices = 24, int stacks = 8);
/// A ramp rising from -x (at the bottom) to +x (at the top), full depth along z.
MeshData wedgeMesh();

MeshData primitiveMesh(Primitive shape);

}  // namespace platform::backend
