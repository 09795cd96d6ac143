#pragma once
// The primitive shapes a MeshRenderer can show without a mesh of its own. Each fits the unit box
// centred on the origin, faces wound counter-clockwise seen from outside (in a right-handed
// frame), with one normal per vertex.

#include "platform/render/mesh.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace platform {

Mesh boxMesh();
Mesh sphereMesh(int slices = 24, int stacks = 16);
/// Along y, with both caps.
Mesh cylinderMesh(int slices = 24);
/// A capsule of diameter 1 whose total height is `heightOverDiameter` (at least 1: below that it
/// is a sphere). The caller scales it by the diameter, so the round ends stay round.
Mesh capsuleMesh(float heightOverDiameter, int slices = 24, int stacks = 8);
/// A ramp rising from -x (at the bottom) to +x (at the top), full depth along z.
Mesh wedgeMesh();

Mesh primitiveMesh(Primitive shape);

}  // namespace platform
