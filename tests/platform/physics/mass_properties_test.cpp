// A body's mass properties from its parts: how the mass is shared, where the centre of mass is,
// and the inertia about it (each part's own, turned into the body's axes, plus the parallel-axis
// term).

#include <gmock/gmock.h>

#include <optional>
#include <vector>

#include "platform/physics/mass_properties.hpp"

namespace physics_test {
namespace {

using platform::physics_internal::MassPart;
using platform::physics_internal::massProperties;

/// Every part the same: principal moments (1, 2, 3) per kilogram in its own frame.
glm::vec3 unevenMoments(std::size_t, float mass) {
    return glm::vec3(1, 2, 3) * mass;
}

void expectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(MassProperties, SharesCentreAndInertiaOfTheParts) {
    const glm::quat quarterTurnZ = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    struct Case {
        const char* name;
        std::vector<MassPart> parts;
        float mass;
        std::optional<glm::vec3> centerOfMass;
        std::vector<float> shares;
        glm::vec3 centre;
        glm::vec3 inertia;
    };
    const Case cases[] = {
        {"one part at the origin", {{.volume = 1}}, 2, {}, {2}, {0, 0, 0}, {2, 4, 6}},
        // Its centroid is off its frame's origin, and the frame is turned: both count.
        {"one part, turned, centroid off its origin",
         {{.position = {1, 0, 0}, .rotation = quarterTurnZ, .centroid = {1, 0, 0}, .volume = 1}},
         1,
         {},
         {1},
         {1, 1, 0},
         {2, 1, 3}},
        // Two equal parts 2 m apart on x: each 1 m from the centre adds m d^2 about y and z.
        {"two parts by volume",
         {{.position = {-1, 0, 0}, .volume = 1}, {.position = {1, 0, 0}, .volume = 1}},
         4,
         {},
         {2, 2},
         {0, 0, 0},
         {4, 8 + 4, 12 + 4}},
        {"the larger part takes more mass",
         {{.position = {0, 0, 0}, .volume = 3}, {.position = {4, 0, 0}, .volume = 1}},
         4,
         {},
         {3, 1},
         {1, 0, 0},
         {4, 8 + 3 * 1 + 1 * 9, 12 + 3 * 1 + 1 * 9}},
        // A given centre of mass wins; the inertia is taken about it.
        {"a given centre of mass",
         {{.position = {-1, 0, 0}, .volume = 1}, {.position = {1, 0, 0}, .volume = 1}},
         2,
         glm::vec3(1, 0, 0),
         {1, 1},
         {1, 0, 0},
         {2, 4 + 4, 6 + 4}},
        // Shapes with no volume (too thin to measure) share the mass evenly.
        {"no volume anywhere",
         {{.position = {0, 1, 0}}, {.position = {0, -1, 0}}},
         2,
         {},
         {1, 1},
         {0, 0, 0},
         {2 + 2, 4, 6 + 2}},
        {"no parts: a small ball", {}, 10, {}, {}, {0, 0, 0}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto props = massProperties(c.parts, c.mass, c.centerOfMass, unevenMoments);
        ASSERT_EQ(props.shares.size(), c.shares.size());
        for (std::size_t i = 0; i < c.shares.size(); ++i)
            EXPECT_NEAR(props.shares[i], c.shares[i], 1e-5f) << "part " << i;
        expectNear(props.centerOfMass, c.centre);
        expectNear(props.inertia, c.inertia);
    }
}

TEST(MassProperties, InertiaNeverDropsToZero) {
    // A thin rod along x through the centre has no moment about x; Bullet needs one.
    const std::vector<MassPart> rod{{.volume = 1}};
    const auto props =
        massProperties(rod, 5, {}, [](std::size_t, float m) { return glm::vec3(0, m, m); });
    EXPECT_FLOAT_EQ(props.inertia.x, 5e-6f);
    EXPECT_FLOAT_EQ(props.inertia.y, 5.0f);
}

}  // namespace
}  // namespace physics_test
