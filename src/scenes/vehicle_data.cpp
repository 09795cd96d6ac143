/*
 * Turns the vehicle file into a catalogue of two equally long lists and keeps one catalogue per
 * data folder for the rest of the run. Each entry is laid over a fresh copy of its kind's
 * defaults, then checked for kind, name, style and number ranges before it joins its list. One
 * field table drives both the reading and the range check, so the two agree on the limits. A fault
 * in a single entry fails the whole load, and nothing is cached then.
 */
#include "scenes/vehicle_data.hpp"

#include <map>

#include "platform/data/json_fields.hpp"
#include "platform/data/json_file.hpp"
#include "scenes/bike_model.hpp"

namespace game {

namespace {

using platform::data::field;
using platform::data::FieldFault;
using platform::data::Range;
using platform::data::required;

constexpr std::size_t kPerKind = 8;  // the garage's slots; the course's bicycles

// Wide enough for any bike worth riding, narrow enough that the physics stays sane and a price
// stays a sum the store's 32-bit total can pay.
constexpr Range kUnit{0.0, 1.0};
constexpr Range kPrice{0.0, 1'000'000.0};
constexpr Range kPartMass{0.1, 200.0};
constexpr Range kRiderMass{1.0, 300.0};
constexpr Range kWheelRadius{0.1, 1.0};
constexpr Range kWheelBase{0.5, 3.0};
// A tyre without grip cannot move the bike, nor a lean of no speed turn it: both start above 0.
constexpr Range kGrip{0.05, 5.0};
// Zero is allowed here, which switches a tuning value off, while kDrive starts at 0.1 because
// speed and leanSpeed must stay above 0.
constexpr Range kTuning{0.0, 1000.0};
constexpr Range kDrive{0.1, 1000.0};
/// The garage shows the name on one line over the bike.
constexpr std::size_t kMaxNameLength = 24;
constexpr Range kWheelie{0.0, 5000.0};
constexpr Range kLeanTarget{-0.5, 0.5};
constexpr Range kTravel{0.0, 0.3};
constexpr Range kSpring{0.0, 100'000.0};
constexpr Range kDamper{0.0, 10'000.0};

// Ties each JSON key to its member and, where one is given, its range. Only the name is required;
// other keys fall back to the defaults. seatSpring and seatDamper have no row, so both kinds keep
// the values set in VehicleDef.
const auto kVehicleFields = std::make_tuple(
    required("name", &VehicleDef::name), field("kind", &VehicleDef::kind),
    field("style", &VehicleDef::style), field("price", &VehicleDef::price, kPrice),
    field("color", &VehicleDef::color, kUnit), field("riderColor", &VehicleDef::riderColor, kUnit),
    field("frameMass", &VehicleDef::frameMass, kPartMass),
    field("wheelMass", &VehicleDef::wheelMass, kPartMass),
    field("forkMass", &VehicleDef::forkMass, kPartMass),
    field("riderMass", &VehicleDef::riderMass, kRiderMass),
    field("wheelRadius", &VehicleDef::wheelRadius, kWheelRadius),
    field("wheelBase", &VehicleDef::wheelBase, kWheelBase),
    field("tyreGrip", &VehicleDef::tyreGrip, kGrip), field("speed", &VehicleDef::speed, kDrive),
    field("groundedWeightFactor", &VehicleDef::groundedWeightFactor, kTuning),
    field("inAirRotationSpeed", &VehicleDef::inAirRotationSpeed, kTuning),
    field("wheelieStrength", &VehicleDef::wheelieStrength, kWheelie),
    field("leanSpeed", &VehicleDef::leanSpeed, kDrive),
    field("leanBackwardTargetPosition", &VehicleDef::leanBackwardTargetPosition, kLeanTarget),
    field("leanForwardTargetPosition", &VehicleDef::leanForwardTargetPosition, kLeanTarget),
    field("suspensionTravel", &VehicleDef::suspensionTravel, kTravel),
    field("suspensionSpring", &VehicleDef::suspensionSpring, kSpring),
    field("suspensionDamper", &VehicleDef::suspensionDamper, kDamper));

// Members not named here, such as price, style and the seat's spring and damper, keep VehicleDef's
// own initialisers. The name stays empty, so these defaults alone do not pass validate. The
// initialisers must follow the order in which the members are declared.
VehicleDef bicycleDefaults() {
    return {.name = {},
            .kind = "bicycle",
            .color = {0.9f, 0.9f, 0.9f},
            .riderColor = {0.2f, 0.3f, 0.2f},
            .frameMass = 6.0f,
            .wheelMass = 1.2f,
            .forkMass = 0.6f,
            .riderMass = 22.0f,
            .wheelRadius = 0.33f,
            .wheelBase = 1.1f,
            .tyreGrip = 0.9f,
            .speed = 30.0f,
            .groundedWeightFactor = 8.0f,
            .inAirRotationSpeed = 5.0f,
            .wheelieStrength = 40.0f,
            .leanSpeed = 3.0f,
            .leanBackwardTargetPosition = {-0.12f, 0.0f, 0.0f},
            .leanForwardTargetPosition = {0.12f, 0.0f, 0.0f},
            .suspensionTravel = 0.04f,
            .suspensionSpring = 2500.0f,
            .suspensionDamper = 120.0f};
}

/// One list of the file: every entry starts from the list's kind and must be of it.
std::vector<VehicleDef> readList(const nlohmann::json& doc, const char* key, const char* kind) {
    const auto& entries = doc.at(key);
    // The count must match exactly: seven or nine entries fail just as a value that is not an
    // array does. A missing key has already thrown in at().
    if (!entries.is_array() || entries.size() != kPerKind)
        throw nlohmann::json::other_error::create(
            501, std::string(key) + " must list " + std::to_string(kPerKind) + " vehicles",
            &entries);
    std::vector<VehicleDef> list;
    for (const auto& j : entries) {
        // Made anew for each entry, so a value set by one bike cannot carry over to the next.
        VehicleDef v = defaultVehicle(kind);
        // validate accepts either kind, so the list's own kind is compared first: a "motorbike"
        // entry under "bicycles" is valid by itself but is refused here.
        platform::data::readFields(j, v, kVehicleFields, [&](const VehicleDef& read) {
            if (read.kind != kind)
                throw FieldFault("kind", std::string("a ") + read.kind + " in the list of " + key);
            validate(read);
        });
        list.push_back(std::move(v));
    }
    return list;
}

}  // namespace

// Any kind other than "bicycle" gets the motorbike's values; a misspelt kind is caught by
// validate, not here.
VehicleDef defaultVehicle(std::string_view kind) {
    return kind == "bicycle" ? bicycleDefaults() : VehicleDef{};
}

// Stops at the first fault, so one call reports one field. A name of size 24 passes and one of 25
// throws. The style is checked for bicycles too, which pass with the default "trail" when their
// entry gives none.
void validate(const VehicleDef& def) {
    if (def.name.empty()) throw FieldFault("name", "a vehicle needs a name");
    if (def.name.size() > kMaxNameLength)
        throw FieldFault("name", "a vehicle's name is at most " + std::to_string(kMaxNameLength) +
                                     " characters");
    if (def.kind != "motorbike" && def.kind != "bicycle")
        throw FieldFault("kind", "kind is \"motorbike\" or \"bicycle\", not \"" + def.kind + "\"");
    if (!isBikeStyle(def.style))
        throw FieldFault("style", "no body style is called \"" + def.style + "\"");
    platform::data::checkRanges(def, kVehicleFields);
}

VehicleCatalogue loadVehicleCatalogue(const std::string& file) {
    return platform::readJsonFile(file, [](const nlohmann::json& doc) {
        return VehicleCatalogue{readList(doc, "motorbikes", "motorbike"),
                                readList(doc, "bicycles", "bicycle")};
    });
}

const VehicleCatalogue& vehicleCatalogue() {
    // By folder, so that a test (or STUNT_TRIALS_DATA) pointing elsewhere reads that folder's.
    static std::map<std::filesystem::path, VehicleCatalogue> byFolder;
    const std::filesystem::path folder = platform::dataDirectory();
    auto it = byFolder.find(folder);
    // The load finishes before emplace runs, so a throw leaves no entry behind and the next call
    // reads the file again. Map nodes do not move, so references handed out earlier stay valid
    // when another folder is added.
    if (it == byFolder.end()) it = byFolder.emplace(folder, loadVehicleCatalogue()).first;
    return it->second;
}

}  // namespace game
