#pragma once
// The bikes of data/vehicles.json: eight motorbikes for the garage's slots and eight bicycles
// for the course, each with its look, masses and riding tuning. An entry gives what differs from
// its kind's defaults; every number is checked against a sane range when the file is read.

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace game {

/// One bike. The values here are a motorbike's defaults; defaultVehicle gives each kind's.
struct VehicleDef {
    std::string name;
    std::string kind = "motorbike";  // "motorbike" or "bicycle"
    int price = 0;                   // dollars; 0 for the bikes owned from the start
    /// A motorbike's body style (bike_model.hpp): tank, seat, exhaust, fenders, tyres.
    std::string style = "trail";
    glm::vec3 color{0.9f, 0.2f, 0.15f};
    glm::vec3 riderColor{0.15f, 0.2f, 0.35f};
    float frameMass = 18.0f;
    float wheelMass = 3.0f;
    float forkMass = 1.5f;
    float riderMass = 24.0f;  // shared out over his ten parts
    float wheelRadius = 0.34f;
    float wheelBase = 1.36f;
    float tyreGrip = 1.0f;  // the tyres' friction
    float speed = 55.0f;
    float groundedWeightFactor = 20.0f;
    float inAirRotationSpeed = 10.0f;
    float wheelieStrength = 120.0f;
    float leanSpeed = 3.0f;
    glm::vec3 leanBackwardTargetPosition{-0.14f, 0.0f, 0.0f};
    glm::vec3 leanForwardTargetPosition{0.14f, 0.0f, 0.0f};
    float suspensionTravel = 0.08f;
    float suspensionSpring = 6000.0f;
    float suspensionDamper = 300.0f;
    /// How the rider's hips sit on the seat: the spring and damper that pull them to their lean
    /// target along the frame, one and a half times as strong up and down.
    float seatSpring = 4000.0f;
    float seatDamper = 200.0f;
};

struct VehicleCatalogue {
    std::vector<VehicleDef> motorbikes;
    std::vector<VehicleDef> bicycles;
};

/// What a vehicle of `kind` ("motorbike" or "bicycle") has for every value its entry leaves out.
VehicleDef defaultVehicle(std::string_view kind);

/// Checks the name, the kind and every number against its sane range; throws
/// platform::data::FieldFault naming the field.
void validate(const VehicleDef& def);

/// Reads a vehicle file under the data folder. Bad data throws SceneDataError naming the file and
/// the JSON path.
VehicleCatalogue loadVehicleCatalogue(const std::string& file = "vehicles.json");

/// data/vehicles.json, read once per data folder (the file does not change while the game runs).
/// Bad data throws SceneDataError, and the next call tries again.
const VehicleCatalogue& vehicleCatalogue();

}  // namespace game
