#pragma once
// A rideable bike with its rider, built from a vehicle definition: frame, two forks on sprung
// slides, two wheels on hinges, and a ten-part ragdoll rider held on by his hands, feet and hips.
// Bike parts are on layer "Motorcycle", rider parts on "Ragdoll". Motion stays in the x-y plane
// until a crash lets the bike go.

#include <functional>

#include "platform/core/scene.hpp"
#include "scenes/vehicle_data.hpp"

namespace game {

class Motorcycle_Controller;

/// What a scene fits to a bike beyond the bike itself (the course's bicycles carry their own).
struct BikeFittings {
    /// Fits the behaviour onto each of the rider's crash sensors (a trigger shell on his head
    /// and body). Unset: the numbered levels' BodyTrigger.
    std::function<void(platform::GameObject& sensor)> crashSensor;
    /// Runs on the frame as soon as it exists, so that what it adds under the frame comes first.
    std::function<void(platform::GameObject& frame)> frame;
};

/// Builds the bike under `parent` (the vehicle object of the level, at its local origin: wheels
/// standing on y = 0, facing +x). Returns its controller.
Motorcycle_Controller& buildBike(platform::Scene& scene, platform::GameObject& parent,
                                 const VehicleDef& def, const BikeFittings& fittings = {});

}  // namespace game
