// Definitions read from data by declaration: a key left out keeps its default, and every fault
// (an unknown key, a missing one, a wrong type, a number out of range or too large to hold, a
// rule of the definition) is an error at the JSON path of the value it is about.

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <glm/glm.hpp>

#include "platform/base/errors.hpp"
#include "platform/data/json_fields.hpp"
#include "platform/data/json_file.hpp"
#include "support/test_engine.hpp"

namespace {

namespace data = platform::data;
using nlohmann::json;

// Declares a small definition and checks how it is read from JSON, first from text and then from
// files. readCrate starts from a CrateDef holding its defaults, lets readFields fill it from the
// tuple kCrateFields, and passes a check for the rules a single field cannot express. The tests
// expect faults in JSON text as json::exception, and the same kind of fault in a file as
// SceneDataError carrying the file's name. The file tests depend on the fixture pointing
// STUNT_TRIALS_DATA at its temporary folder before anything is read.
struct CrateDef {
    std::string name;
    int price = 10;
    float mass = 1.0f;
    glm::vec3 tint{1.0f};
    bool floats = false;
};

// Both ends of a range are allowed, and a vector's range holds for each component: a tint of [0,
// 2, 0] fails on its 2.
const auto kCrateFields = std::make_tuple(
    data::required("name", &CrateDef::name), data::field("price", &CrateDef::price, {0, 1000}),
    data::field("mass", &CrateDef::mass, {0.001, 100}),
    data::field("tint", &CrateDef::tint, {0, 1}), data::field("floats", &CrateDef::floats));

CrateDef readCrate(const json& j) {
    CrateDef crate;
    // The ranges are checked before the rule across fields. A floating crate of mass 9 is within
    // 0.001 to 100, so it gets past checkRanges and fails on the 5.0 limit.
    data::readFields(j, crate, kCrateFields, [](const CrateDef& c) {
        data::checkRanges(c, kCrateFields);
        if (c.floats && c.mass > 5.0f) throw data::FieldFault("", "a floating crate is light");
    });
    return crate;
}

TEST(JsonFields, KeysLeftOutKeepTheirDefaults) {
    const CrateDef crate = readCrate(json::parse(R"({"name": "Barrel", "price": 1000})"));
    EXPECT_EQ(crate.name, "Barrel");
    EXPECT_EQ(crate.price, 1000) << "both ends of a range are in it";
    EXPECT_EQ(crate.mass, 1.0f);
    EXPECT_EQ(crate.tint, glm::vec3(1.0f));
    EXPECT_FALSE(crate.floats);
}

TEST(JsonFields, EachFaultIsAnErrorAtItsValuesPath) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    // Values too large for the member's type are told apart from those out of range: 3e9 is past a
    // 32-bit int's 2147483647 and 1e300 past a float's roughly 3.4e38, while 1001 fits an int and
    // only breaks price's range.
    const Case cases[] = {
        {R"({"name": "A", "colour": 1})", "(/colour) unknown key 'colour'"},
        {R"({"price": 1})", "key 'name' not found"},
        {R"({"name": 3})", "(/name) type must be string, but is number"},
        {R"({"name": "A", "price": "free"})", "(/price) type must be number, but is string"},
        {R"({"name": "A", "price": 2.5})", "(/price) 2.5 is not a whole number"},
        {R"({"name": "A", "price": 3e9})", "(/price) 3000000000 is too large a whole number"},
        {R"({"name": "A", "mass": 1e300})", "(/mass) 1e+300 is too large a number"},
        {R"({"name": "A", "price": 1001})", "(/price) price must be from 0 to 1000"},
        {R"({"name": "A", "mass": 0})", "(/mass) mass must be from 0.001 to 100"},
        {R"({"name": "A", "tint": [0, 2, 0]})", "(/tint) tint must be from 0 to 1"},
        {R"({"name": "A", "tint": [0, 1]})", "(/tint) expected [x, y, z]"},
        {R"({"name": "A", "floats": true, "mass": 9})", "a floating crate is light"},
        {R"(["name"])", "type must be object, but is array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            readCrate(json::parse(c.text));
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "read without an error";
        } catch (const json::exception& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr(c.fragment));
        }
    }
}

/// Points the data folder at a temporary one for the life of the object.
class DataFolder : public ::testing::Test {
  protected:
    DataFolder() {
        // The old value is copied into a string before setenv, which may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv("STUNT_TRIALS_DATA")) old_ = old;
        setenv("STUNT_TRIALS_DATA", dir_.path().c_str(), 1);
    }
    ~DataFolder() override { setenv("STUNT_TRIALS_DATA", old_.c_str(), 1); }
    void write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is written out
        // before a test reads the file.
        std::ofstream(dir_.path() / name) << text;
    }
    testing_support::TempDir dir_;
    std::string old_;
};

TEST_F(DataFolder, FileFaultsNameTheFileAndThePath) {
    write("crate.json", R"({"name": "A", "price": -1})");
    write("broken.json", R"({"name": )");
    // Counting keys applies no field rules, so the price of -1 does no harm here and the
    // callback's result comes back.
    EXPECT_EQ(platform::readJsonFile("crate.json", [](const json& j) { return j.size(); }), 2u);
    struct Case {
        const char* file;
        const char* fragment;
    };
    std::filesystem::create_directories(dir_.path() / "folder.json");
    for (const Case c : {Case{"crate.json", "data file crate.json: "},
                         Case{"broken.json", "data file broken.json: "},
                         Case{"missing.json", "missing.json: does not exist"},
                         Case{"folder.json", "folder.json: is a folder"}}) {
        SCOPED_TRACE(c.file);
        try {
            platform::readJsonFile(c.file, [](const json& j) { return readCrate(j); });
            ADD_FAILURE() << "read without an error";
        } catch (const platform::SceneDataError& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr(c.fragment));
        }
    }
    // The loop above already fails if crate.json reads without an error, so only the message is
    // checked here.
    try {
        platform::readJsonFile("crate.json", [](const json& j) { return readCrate(j); });
    } catch (const platform::SceneDataError& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr("(/price) price must be from 0 to 1000"));
    }
}

}  // namespace
