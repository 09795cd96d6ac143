#pragma once
// What the bikes and their riders look like: meshes built in code for each physics part of the
// bike prefab (frame, forks, wheels, the rider's ten bodies), each in its part's own frame, so
// the drawn bike moves with the simulated one while the collision shapes stay as the physics
// needs them. The garage's display bikes show the same meshes.

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/mesh.hpp"
#include "scenes/vehicle_data.hpp"

namespace game {

/// The body styles a motorbike's entry may name in `style`; anything else is refused by the
/// vehicle data's checks.
bool isBikeStyle(std::string_view style);

/// A drawn piece of the bike: the name of the prefab part it rides on, where that part sits in
/// the vehicle's space when the bike is built, and its mesh in the part's own frame.
struct BikePiece {
    std::string part;
    glm::vec3 at;
    platform::MeshSource mesh;  // made when it is first drawn
};

/// The machine's pieces: "Frame", "RearFork", "FrontFork", "RearWheel", "FrontWheel". `frameAt`
/// and the others are where the prefab puts those parts.
struct MachineLayout {
    glm::vec3 frame, rearFork, frontFork, rearWheel, frontWheel;
};
MachineLayout machineLayout(const VehicleDef& def);
std::vector<BikePiece> machinePieces(const VehicleDef& def);
/// Where a motorbike's exhaust ends, in the vehicle's space; none on a bicycle.
std::optional<glm::vec3> exhaustTip(const VehicleDef& def);

/// The rider's meshes are made when they are first drawn, as the machine's are.
/// A limb's mesh: a tapered round piece `length` long along x (centred), from `radius` at -x to
/// `endRadius` at +x, with a glove or a boot on the +x end when asked. `forward` is the riding
/// direction in the limb's frame (where a boot's toe points).
enum class LimbEnd { None, Glove, Boot };
platform::MeshSource limbMesh(float length, float radius, float endRadius, glm::vec3 color,
                              LimbEnd end, glm::vec3 forward);
/// The helmet with its visor and chin guard, centred on the head's body, facing +x.
platform::MeshSource helmetMesh(glm::vec3 color);
/// The torso (jersey and chest) of `size` (the body's box), facing +x.
platform::MeshSource torsoMesh(glm::vec3 size, glm::vec3 color);
/// The hips and seat of the trousers, of `size` (the body's box).
platform::MeshSource pelvisMesh(glm::vec3 size, glm::vec3 color);

}  // namespace game
