#pragma once
// The distant scenery a level's look names (RenderSettings::backdrop): hills, mountains, dunes,
// a forest, a city skyline, a harbour. Each is two rings of silhouettes around the origin, a
// nearer, lower one and a farther, taller one, facing inward; the renderer centres them on the
// camera and hazes them into the fog, so they stay on the horizon however far the bike rides.
// Their skirts reach well below the horizon, so no view down from the track sees past them.
//
// A ring's radius is 1 (the renderer scales it); heights are in the same unit. Vertex colours
// shade each silhouette (a mountain's snow, a building's lit windows); the scene's backdrop
// colour tints them. No GL here.

#include <array>

#include "platform/render/camera.hpp"
#include "platform/render/mesh.hpp"

namespace platform {

/// The near ring (index 0) and the far ring (index 1) of `kind`; both empty for None.
std::array<Mesh, 2> backdropMeshes(Backdrop kind);

/// How far below the horizon the rings' skirts reach, in ring radii.
inline constexpr float kBackdropSkirt = 0.6f;

}  // namespace platform
