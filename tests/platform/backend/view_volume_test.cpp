// Which draws the renderer may leave out: a sphere is out of a view only when it lies wholly
// beyond one of its sides, for the camera's perspective and the sun's orthographic box alike,
// and a mesh's sphere, carried and scaled by its object, still holds every vertex.

#include <gmock/gmock.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/backend/view_volume.hpp"

namespace {

using platform::backend::Sphere;
using platform::backend::ViewVolume;

TEST(ViewVolume, ASphereIsOutOnlyWhenWhollyBeyondOneSide) {
    // Looking down -z from the origin, 90 degrees across, from 1 to 100.
    const glm::mat4 camera = glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 100.0f);
    const glm::mat4 sun = glm::ortho(-10.0f, 10.0f, -10.0f, 10.0f, 0.0f, 50.0f);
    struct Case {
        const char* what;
        const glm::mat4& viewProjection;
        Sphere sphere;
        bool touches;
    };
    const Case cases[] = {
        {"straight ahead", camera, {{0, 0, -50}, 1}, true},
        {"behind the camera", camera, {{0, 0, 5}, 1}, false},
        {"behind, but reaching past the near plane", camera, {{0, 0, 1}, 2.5f}, true},
        {"beyond the far plane", camera, {{0, 0, -102}, 1}, false},
        {"just past the left side, its rim inside", camera, {{-21, 0, -20}, 1}, true},
        {"well past the left side", camera, {{-25, 0, -20}, 1}, false},
        {"above the top", camera, {{0, 25, -20}, 1}, false},
        {"in the sun's box", sun, {{9, -9, -25}, 0.5f}, true},
        {"beside the sun's box", sun, {{12, 0, -25}, 1.5f}, false},
        {"beside it, overlapping its side", sun, {{11, 0, -25}, 1.5f}, true},
        {"towards the sun from its box", sun, {{0, 0, 3}, 2}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ViewVolume(c.viewProjection).touches(c.sphere), c.touches) << c.what;
}

TEST(ViewVolume, AMeshSphereHoldsEveryVertexWhereverItsObjectPutsIt) {
    // A long flat piece, as a level's ground is made of, off its own origin.
    platform::Mesh piece;
    for (glm::vec3 p : {glm::vec3(10, 0, -1), glm::vec3(40, 0, -1), glm::vec3(40, 0.5f, 1),
                        glm::vec3(10, 0.5f, 1)}) {
        platform::MeshVertex v{};
        v.position = p;
        piece.vertices.push_back(v);
    }
    const Sphere local = platform::backend::boundsOf(piece);
    const glm::mat4 model = glm::scale(
        glm::rotate(glm::translate(glm::mat4(1.0f), {5, 2, 0}), 0.7f, glm::vec3(0, 1, 0)),
        {1, 3, 2});
    const Sphere world = platform::backend::transformed(model, local);
    for (const platform::MeshVertex& v : piece.vertices) {
        const glm::vec3 p = glm::vec3(model * glm::vec4(v.position, 1.0f));
        EXPECT_LE(glm::distance(p, world.centre), world.radius + 1e-4f);
    }
    EXPECT_LT(local.radius, 16.0f) << "centred on the piece, not on its origin";
}

TEST(ViewVolume, ARunOfTrianglesIsBoundedByItsOwnVerticesAlone) {
    // A strip 100 m long, two triangles a metre, in order along it: a run of its triangles is
    // bounded by a small sphere round that stretch, which still holds each of their corners.
    platform::Mesh strip;
    for (int i = 0; i <= 100; ++i)
        for (float z : {-1.0f, 1.0f}) {
            platform::MeshVertex v{};
            v.position = {static_cast<float>(i), 0.0f, z};
            strip.vertices.push_back(v);
        }
    for (std::uint32_t i = 0; i < 100; ++i)
        strip.indices.insert(strip.indices.end(),
                             {2 * i, 2 * i + 1, 2 * i + 2, 2 * i + 2, 2 * i + 1, 2 * i + 3});
    const struct {
        std::size_t first, count;
        float from, to;  // the stretch of x the run covers
    } runs[] = {{0, 20, 0, 10}, {100, 20, 50, 60}, {190, 50, 95, 100}};
    for (const auto& run : runs) {
        const Sphere s = platform::backend::boundsOfTriangles(strip, run.first, run.count);
        EXPECT_NEAR(s.centre.x, (run.from + run.to) * 0.5f, 1e-4f) << run.first;
        for (float x : {run.from, run.to})
            for (float z : {-1.0f, 1.0f})
                EXPECT_LE(glm::distance(glm::vec3(x, 0, z), s.centre), s.radius + 1e-4f);
        EXPECT_LT(s.radius, (run.to - run.from) * 0.5f + 1.5f) << "not the whole strip's";
    }
}

}  // namespace
