// The vehicle file: an entry gives only what differs from its kind's defaults, and every number
// is checked at load, so a huge price or a zero wheel is refused with the file and the JSON path.

#include <gmock/gmock.h>

#include "platform/data/json_fields.hpp"
#include "scenes/data_folder_fixture.hpp"
#include "scenes/vehicle_data.hpp"

namespace {

using nlohmann::json;

// Edits vehicles.json with JSON Patch operations, loads the whole catalogue and looks at what
// comes back. The first test reads the filled-in definitions; the other two run tables of bad
// edits, each of which must end in a SceneDataError whose text holds the row's fragment. Each row
// expects its own fault, so an edit made for one row must not carry over into the next.
class VehicleData : public data_testing::DataFolderTest {};

TEST_F(VehicleData, LeftOutValuesTakeTheDefaultsOfTheVehiclesKind) {
    // Replacing a whole entry drops the keys it had, so what the patch leaves out can come only
    // from the kind's defaults, not from the file.
    patch("vehicles.json", json::parse(R"([
        {"op": "replace", "path": "/motorbikes/3", "value": {"name": "Plain", "price": 900}},
        {"op": "replace", "path": "/bicycles/0", "value": {"name": "Basic", "speed": 33}}
    ])"));
    const game::VehicleCatalogue c = game::loadVehicleCatalogue();
    const game::VehicleDef& bike = c.motorbikes[3];
    EXPECT_EQ(bike.name, "Plain");
    EXPECT_EQ(bike.price, 900);
    EXPECT_EQ(bike.kind, "motorbike");
    // Compared with defaultVehicle() and not with literals, so retuning a default does not break
    // the test.
    EXPECT_EQ(bike.frameMass, game::defaultVehicle("motorbike").frameMass);
    EXPECT_EQ(bike.suspensionSpring, game::defaultVehicle("motorbike").suspensionSpring);
    const game::VehicleDef& bicycle = c.bicycles[0];
    EXPECT_EQ(bicycle.kind, "bicycle");
    EXPECT_EQ(bicycle.speed, 33.0f);
    EXPECT_EQ(bicycle.frameMass, game::defaultVehicle("bicycle").frameMass);
    // This fails if bicycles are filled from the motorbike's defaults, since both masses would
    // then be equal.
    EXPECT_LT(bicycle.frameMass, bike.frameMass) << "a bicycle's defaults are its own";
    for (const char* kind : {"motorbike", "bicycle"}) {
        game::VehicleDef named = game::defaultVehicle(kind);
        // An empty name is refused at load, as the nameless row below shows; with a name given, a
        // throw from validate() points at the default numbers.
        named.name = "x";
        EXPECT_NO_THROW(game::validate(named)) << "the " << kind << " defaults are sane";
    }
}

TEST_F(VehicleData, NumbersOutsideTheirRangeAreRefusedAtTheirPath) {
    struct Case {
        const char* what;
        // The JSON pointer the patch writes to. The fault may be reported higher up: the lean
        // target row writes element 0, but the message names the whole array.
        const char* path;
        json value;
        const char* fragment;
    };
    // The price rows tell apart checks that follow one another. 1e12 is beyond a 32-bit int
    // (2147483647) and is refused as too large, while -5 is a fine int and gets as far as the
    // range from 0 to 1000000.
    const Case cases[] = {
        {"a price past any int", "/motorbikes/2/price", 1e12,
         "(/motorbikes/2/price) 1000000000000 is too large a whole number"},
        {"a negative price", "/motorbikes/2/price", -5,
         "(/motorbikes/2/price) price must be from 0 to 1000000"},
        {"a fractional price", "/motorbikes/2/price", 150.5,
         "(/motorbikes/2/price) 150.5 is not a whole number"},
        {"a price in words", "/motorbikes/2/price", "cheap",
         "(/motorbikes/2/price) type must be number, but is string"},
        {"a wheel of no size", "/motorbikes/0/wheelRadius", 0, "(/motorbikes/0/wheelRadius)"},
        {"a frame of a tonne", "/motorbikes/0/frameMass", 1000, "(/motorbikes/0/frameMass)"},
        {"a colour brighter than white", "/motorbikes/0/color", json::array({2, 0, 0}),
         "(/motorbikes/0/color) color must be from 0 to 1"},
        {"a lean target a metre away", "/bicycles/4/leanForwardTargetPosition/0", 1.0,
         "(/bicycles/4/leanForwardTargetPosition)"},
        {"a spring with no end", "/bicycles/1/suspensionSpring", 1e30,
         "(/bicycles/1/suspensionSpring)"},
        {"a bicycle among the motorbikes", "/motorbikes/0/kind", "bicycle",
         "(/motorbikes/0/kind) a bicycle in the list of motorbikes"},
        {"a nameless bike", "/motorbikes/5/name", "", "(/motorbikes/5/name)"},
        {"a name no garage shows", "/motorbikes/5/name", std::string(100000, 'n'),
         "(/motorbikes/5/name) a vehicle's name is at most 24 characters"},
        {"tyres without grip", "/motorbikes/1/tyreGrip", 0,
         "(/motorbikes/1/tyreGrip) tyreGrip must be from 0.05 to 5"},
        {"a lean that never turns", "/bicycles/2/leanSpeed", 0,
         "(/bicycles/2/leanSpeed) leanSpeed must be from 0.1 to 1000"},
        {"a bike that never moves", "/motorbikes/4/speed", 0, "(/motorbikes/4/speed)"},
        {"a body style nobody builds", "/motorbikes/2/style", "hovercraft",
         "(/motorbikes/2/style) no body style is called \"hovercraft\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A JSON Patch is an array of operations, so the single operation is wrapped in
        // json::array; the inner braces of key and value pairs become one object.
        patch("vehicles.json",
              json::array({{{"op", "replace"}, {"path", c.path}, {"value", c.value}}}));
        try {
            game::loadVehicleCatalogue();
            // Reached only when the load did not throw. It marks the test failed without leaving
            // it, so the remaining rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const platform::SceneDataError& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr("data file vehicles.json"));
            EXPECT_THAT(e.what(), testing::HasSubstr(c.fragment));
        }
    }
}

TEST_F(VehicleData, KeysTheListDoesNotKnowOrLacksAreRefused) {
    struct Case {
        const char* what;
        // A whole patch and not a path with a value, because these rows add and remove keys, where
        // the table above only replaces values.
        json patch;
        const char* fragment;
    };
    // Were 'sped' let through, the bike would keep its old speed with no word of the slip. A
    // missing name is reported at the entry, as there is no value at its own path to point to.
    // Removing index 7, the last of 8, leaves a list of seven.
    const Case cases[] = {
        {"a misspelt key",
         json::parse(R"([{"op": "add", "path": "/motorbikes/1/sped", "value": 90}])"),
         "(/motorbikes/1/sped) unknown key 'sped'"},
        {"no name", json::parse(R"([{"op": "remove", "path": "/motorbikes/1/name"}])"),
         "(/motorbikes/1) key 'name' not found"},
        {"seven motorbikes", json::parse(R"([{"op": "remove", "path": "/motorbikes/7"}])"),
         "(/motorbikes) motorbikes must list 8 vehicles"},
        {"no bicycles", json::parse(R"([{"op": "remove", "path": "/bicycles"}])"),
         "key 'bicycles' not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        patch("vehicles.json", c.patch);
        try {
            game::loadVehicleCatalogue();
            ADD_FAILURE() << "accepted";
        } catch (const platform::SceneDataError& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr(c.fragment));
        }
    }
}

}  // namespace
