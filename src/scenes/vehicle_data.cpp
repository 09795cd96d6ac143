#include "scenes/vehicle_data.hpp"

#include "platform/data/json_file.hpp"

namespace game {

namespace {

glm::vec3 vec3Of(const nlohmann::json& j) {
    if (!j.is_array() || j.size() != 3)
        throw nlohmann::json::type_error::create(302, "expected [x, y, z]", &j);
    return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()};
}

VehicleDef readVehicle(const nlohmann::json& j) {
    VehicleDef v;
    v.name = j.at("name").get<std::string>();
    v.kind = j.at("kind").get<std::string>();
    v.price = j.at("price").get<int>();
    v.color = vec3Of(j.at("color"));
    v.riderColor = vec3Of(j.at("riderColor"));
    v.frameMass = j.at("frameMass").get<float>();
    v.wheelMass = j.at("wheelMass").get<float>();
    v.forkMass = j.at("forkMass").get<float>();
    v.riderMass = j.at("riderMass").get<float>();
    v.wheelRadius = j.at("wheelRadius").get<float>();
    v.wheelBase = j.at("wheelBase").get<float>();
    v.tyreGrip = j.at("tyreGrip").get<float>();
    v.speed = j.at("speed").get<float>();
    v.groundedWeightFactor = j.at("groundedWeightFactor").get<float>();
    v.inAirRotationSpeed = j.at("inAirRotationSpeed").get<float>();
    v.wheelieStrength = j.at("wheelieStrength").get<float>();
    v.leanSpeed = j.at("leanSpeed").get<float>();
    v.leanBackwardTargetPosition = vec3Of(j.at("leanBackwardTargetPosition"));
    v.leanForwardTargetPosition = vec3Of(j.at("leanForwardTargetPosition"));
    v.suspensionTravel = j.at("suspensionTravel").get<float>();
    v.suspensionSpring = j.at("suspensionSpring").get<float>();
    v.suspensionDamper = j.at("suspensionDamper").get<float>();
    if (v.frameMass <= 0 || v.wheelMass <= 0 || v.forkMass <= 0 || v.riderMass <= 0 ||
        v.wheelRadius <= 0)
        throw nlohmann::json::other_error::create(501, "masses and wheel radius must be positive",
                                                  &j);
    return v;
}

std::vector<VehicleDef> readList(const nlohmann::json& doc, const char* key) {
    std::vector<VehicleDef> list;
    for (const auto& j : doc.at(key)) list.push_back(readVehicle(j));
    if (list.size() != 8)
        throw nlohmann::json::other_error::create(501, std::string(key) + " must list 8 vehicles",
                                                  &doc.at(key));
    return list;
}

}  // namespace

const VehicleCatalogue& vehicleCatalogue() {
    static const VehicleCatalogue catalogue =
        platform::readJsonFile("vehicles.json", [](const nlohmann::json& doc) {
            return VehicleCatalogue{readList(doc, "motorbikes"), readList(doc, "bicycles")};
        });
    return catalogue;
}

}  // namespace game
