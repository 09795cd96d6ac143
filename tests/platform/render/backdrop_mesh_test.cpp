// The scenery on the horizon: every kind stands all the way round, facing the camera at its
// centre, low enough to stay scenery and with a skirt that hides what lies below the horizon.

#include <gmock/gmock.h>

#include <glm/gtc/constants.hpp>

#include "platform/render/backdrop_mesh.hpp"

namespace {

using platform::Backdrop;

// Each mesh of a kind is judged on its own, so a gap in one layer cannot be hidden by another
// layer standing behind it. The kinds are listed by hand, and a new one is checked only once it is
// added to this list.
TEST(BackdropMesh, EveryKindRingsTheHorizonFacingItsCentre) {
    for (Backdrop kind : {Backdrop::Hills, Backdrop::Mountains, Backdrop::Dunes, Backdrop::Forest,
                          Backdrop::Skyline, Backdrop::Harbour}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const auto layers = platform::backdropMeshes(kind);
        for (const platform::Mesh& layer : layers) {
            ASSERT_FALSE(layer.indices.empty());
            // No gap round the horizon: the silhouette's upright edges stand close together.
            std::vector<float> edges;
            float lowest = 0.0f, highest = 0.0f;
            for (const auto& v : layer.vertices) {
                lowest = std::min(lowest, v.position.y);
                highest = std::max(highest, v.position.y);
                // Only points above the horizon count towards closing the ring; the skirt below it
                // must not fill a gap in the silhouette.
                if (v.position.y <= 0.0f) continue;
                float degrees = glm::degrees(std::atan2(v.position.z, v.position.x));
                // atan2 answers from -180 to 180. Lifting the negative half, so that -90 becomes
                // 270, lets one sort run once round the circle.
                edges.push_back(degrees < 0.0f ? degrees + 360.0f : degrees);
            }
            ASSERT_FALSE(edges.empty());
            std::sort(edges.begin(), edges.end());
            // The gap across the 0/360 join, which the loop over sorted neighbours cannot see:
            // edges from 2 to 357 leave 2 + 360 - 357 = 5 degrees, already too wide.
            float widest = edges.front() + 360.0f - edges.back();
            for (std::size_t i = 1; i < edges.size(); ++i)
                widest = std::max(widest, edges[i] - edges[i - 1]);
            EXPECT_LT(widest, 5.0f) << "degrees between two upright edges";
            EXPECT_LE(highest, 0.35f) << "scenery, not a wall round the level";
            EXPECT_FLOAT_EQ(lowest, -platform::kBackdropSkirt);
            int away = 0;
            for (std::size_t t = 0; t < layer.indices.size(); t += 3) {
                const glm::vec3 a = layer.vertices[layer.indices[t]].position;
                const glm::vec3 b = layer.vertices[layer.indices[t + 1]].position;
                const glm::vec3 c = layer.vertices[layer.indices[t + 2]].position;
                const glm::vec3 face = glm::cross(b - a, c - a);
                const glm::vec3 middle = (a + b + c) / 3.0f;
                // Height is dropped from the direction to the centre, so only the horizontal
                // facing matters. A triangle without area gives 0 and counts as turned away too.
                if (glm::dot(face, glm::vec3(-middle.x, 0.0f, -middle.z)) <= 0.0f) ++away;
            }
            EXPECT_EQ(away, 0) << "faces turned away from the camera are culled";
        }
    }
}

TEST(BackdropMesh, NoneIsNothing) {
    for (const platform::Mesh& layer : platform::backdropMeshes(Backdrop::None))
        EXPECT_TRUE(layer.vertices.empty());
}

}  // namespace
