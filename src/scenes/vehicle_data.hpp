#pragma once
// The bikes of data/vehicles.json: eight motorbikes for the garage's slots and eight bicycles
// for the course, each with its look, masses and riding tuning.

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace game {

struct VehicleDef {
    std::string name;
    std::string kind;  // "motorbike" or "bicycle"
    int price = 0;
    glm::vec3 color{0.8f};
    glm::vec3 riderColor{0.2f};
    float frameMass = 60.0f;
    float wheelMass = 8.0f;
    float forkMass = 4.0f;
    float riderMass = 24.0f;  // shared out over his ten parts
    float wheelRadius = 0.34f;
    float wheelBase = 1.36f;
    float tyreGrip = 1.0f;  // the tyres' friction
    float speed = 60.0f;
    float groundedWeightFactor = 20.0f;
    float inAirRotationSpeed = 10.0f;
    float wheelieStrength = 15.0f;
    float leanSpeed = 3.0f;
    glm::vec3 leanBackwardTargetPosition{0.0f};
    glm::vec3 leanForwardTargetPosition{0.0f};
    float suspensionTravel = 0.08f;
    float suspensionSpring = 6000.0f;
    float suspensionDamper = 300.0f;
};

struct VehicleCatalogue {
    std::vector<VehicleDef> motorbikes;
    std::vector<VehicleDef> bicycles;
};

/// Reads data/vehicles.json (once per process; the file does not change while the game runs).
/// Bad data throws SceneDataError naming the file and the JSON path.
const VehicleCatalogue& vehicleCatalogue();

}  // namespace game
