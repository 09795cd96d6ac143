#pragma once
// What the checkpoints look like: a gate of two posts and a chequered banner over the track at
// each checkpoint, a ring with bright marks that show it turning, and the guide arrows (a
// shaft and a head, pointing along +z).

#include "platform/render/mesh.hpp"

namespace game {

/// The gate, its feet on y = 0, spanning `width` across the track (z) and `height` up.
platform::MeshSource checkpointGateMesh(float width, float height);
/// The ring, in the x-y plane around the z axis, `radius` to the middle of its tube.
platform::MeshSource checkpointRingMesh(float radius);
/// An arrow `length` long pointing along +z, centred on the origin.
platform::MeshSource guideArrowMesh(float length, glm::vec3 color);

}  // namespace game
