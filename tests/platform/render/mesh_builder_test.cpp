// The shapes models are built from, and the merge that puts a model together: closed, wound
// outward, the size their definitions say, and moved, mirrored and painted as asked.

#include <gmock/gmock.h>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "mesh_checks.hpp"
#include "platform/render/mesh_builder.hpp"
#include "platform/render/primitive_mesh.hpp"

namespace {

using platform::Mesh;
namespace meshes = platform::meshes;

struct Shape {
    const char* name;
    Mesh mesh;
    double volume;     // what it should enclose
    double tolerance;  // share of the volume a faceted approximation may miss
};

/// An n-gon's area over its circle's: how much a faceted round shape falls short.
double faceted(int sides) {
    const double a = 2.0 * glm::pi<double>() / sides;
    return sides * 0.5 * std::sin(a) / glm::pi<double>();
}

std::vector<Shape> shapes() {
    const double pi = glm::pi<double>();
    std::vector<glm::vec3> ring;
    for (int i = 0; i < 32; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / 32.0f;
        ring.push_back({std::cos(a), 0.0f, std::sin(a)});
    }
    return {
        {"torus", meshes::torus({.major = 0.3f, .minor = 0.05f, .segments = 48, .sides = 12}),
         2 * pi * pi * 0.3 * 0.05 * 0.05 * faceted(12) * faceted(48), 0.01},
        {"straight tube", meshes::tube({{0, 0, 0}, {0, 3, 0}}, 0.5f, 16),
         pi * 0.25 * 3 * faceted(16), 0.001},
        {"bent tube", meshes::tube({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0.1f, 8),
         pi * 0.01 * 2 * faceted(8), 0.01},
        {"ring of tube", meshes::tube(ring, 0.1f, 8, true),
         2 * pi * 0.01 * pi * faceted(8) * faceted(32), 0.02},
        {"turned cylinder", meshes::lathe({{0, 0}, {1, 0}, {1, 0}, {1, 2}, {1, 2}, {0, 2}}, 32),
         pi * 2 * faceted(32), 0.001},
        {"turned cone, profile running down", meshes::lathe({{0, 1}, {1, 0}, {1, 0}, {0, 0}}, 32),
         pi / 3 * faceted(32), 0.001},
        {"L-shaped plate, outline clockwise",
         meshes::extrude({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, 0.5f), 1.5, 1e-4},
        {"smooth-sided block", meshes::extrude({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 2.0f, true), 2.0,
         1e-4},
        // The inner box, a slab on each face, a prism along each edge, a corner at each corner.
        {"bevelled box", meshes::bevelledBox({2, 1, 1}, 0.1f),
         1.152 + 0.128 + 0.288 * 2 + 0.036 + 0.016 * 2 + 8 * 0.001 / 6, 1e-4},
        {"box without a bevel", meshes::bevelledBox({2, 1, 1}, 0.0f), 2.0, 1e-4},
    };
}

TEST(MeshBuilder, ShapesAreClosedOutwardAndAsLargeAsDefined) {
    for (const Shape& s : shapes()) {
        SCOPED_TRACE(s.name);
        ASSERT_FALSE(s.mesh.indices.empty());
        EXPECT_EQ(mesh_checks::openEdges(s.mesh), 0);
        EXPECT_EQ(mesh_checks::facesAgainstNormals(s.mesh), 0);
        EXPECT_NEAR(mesh_checks::signedVolume(s.mesh), s.volume, s.volume * s.tolerance);
        for (const auto& v : s.mesh.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
}

TEST(MeshBuilder, TreadBlocksStandProudOfTheTyreOnItsOuterSideOnly) {
    const meshes::TorusDef smooth{.major = 0.3f, .minor = 0.06f, .segments = 80};
    meshes::TorusDef knobbly = smooth;
    knobbly.treadKnobs = 20;
    knobbly.treadDepth = 0.02f;
    const auto [low, high] = meshes::bounds(meshes::torus(knobbly));
    const float plain = meshes::bounds(meshes::torus(smooth)).second.x;
    EXPECT_GT(high.x, plain + 0.015f) << "the blocks reach out";
    EXPECT_LE(high.x, 0.3f + 0.06f + 0.02f + 1e-4f) << "by their depth, no more";
    EXPECT_NEAR(high.z, 0.06f, 1e-4f) << "the sidewalls stay as they were";
    EXPECT_GT(mesh_checks::signedVolume(meshes::torus(knobbly)),
              mesh_checks::signedVolume(meshes::torus(smooth)));
}

TEST(MeshBuilder, ARepeatedProfilePointMakesASharpEdge) {
    // A drum: the side's normals are level, the lid's point up, with no blend between.
    const Mesh drum = meshes::lathe({{0, 0}, {1, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}}, 16);
    int level = 0, up = 0, between = 0;
    for (const auto& v : drum.vertices) {
        if (std::abs(v.normal.y) < 1e-4f)
            ++level;
        else if (v.normal.y > 0.9999f)
            ++up;
        else if (v.normal.y > -0.9999f)
            ++between;
    }
    EXPECT_GT(level, 0);
    EXPECT_GT(up, 0);
    EXPECT_EQ(between, 0);
}

TEST(MeshBuilder, TextureCoordinatesRunInMetresAlongTheSurface) {
    const Mesh pipe = meshes::tube({{0, 0, 0}, {0, 1, 0}, {0, 3, 0}}, 0.2f, 8);
    float longest = 0.0f;
    for (const auto& v : pipe.vertices) longest = std::max(longest, v.uv.y);
    EXPECT_NEAR(longest, 3.0f, 1e-4f);
    const Mesh plate = meshes::extrude({{0, 0}, {4, 0}, {4, 1}, {0, 1}}, 0.1f);
    float around = 0.0f;
    for (const auto& v : plate.vertices) around = std::max(around, v.uv.x);
    EXPECT_NEAR(around, 10.0f, 1e-4f) << "the walls unroll along the outline's 10 m";
}

TEST(MeshBuilder, AppendedPartsKeepTheirPlaceColourAndOutsideUnderAMirror) {
    Mesh model;
    meshes::append(model, platform::boxMesh(), glm::translate(glm::mat4(1.0f), {2, 0, 0}),
                   glm::vec3(1, 0, 0), platform::Surface::Metal);
    // The other half mirrored across x: a mirror would turn its faces inward unless rewound.
    meshes::append(
        model, platform::boxMesh(),
        glm::scale(glm::mat4(1.0f), {-1, 1, 1}) * glm::translate(glm::mat4(1.0f), {2, 0, 0}));
    EXPECT_EQ(mesh_checks::openEdges(model), 0);
    EXPECT_EQ(mesh_checks::facesAgainstNormals(model), 0);
    EXPECT_NEAR(mesh_checks::signedVolume(model), 2.0, 1e-5);
    const auto [low, high] = meshes::bounds(model);
    EXPECT_FLOAT_EQ(low.x, -2.5f);
    EXPECT_FLOAT_EQ(high.x, 2.5f);
    const std::size_t half = platform::boxMesh().vertices.size();
    for (std::size_t i = 0; i < model.vertices.size(); ++i) {
        const auto& v = model.vertices[i];
        if (i < half) {
            EXPECT_EQ(v.color, glm::vec3(1, 0, 0));
            EXPECT_EQ(v.surface, platform::Surface::Metal);
        } else {
            EXPECT_EQ(v.color, glm::vec3(1.0f)) << "no colour given: the part keeps its own";
            EXPECT_FALSE(v.surface.has_value());
        }
    }
}

TEST(MeshBuilder, NormalsFollowAStretchedPart) {
    // A sphere squashed to a disc: its normals turn towards the flat sides, as the shape does.
    Mesh disc;
    meshes::append(disc, platform::sphereMesh(), glm::scale(glm::mat4(1.0f), {1, 0.1f, 1}));
    for (const auto& v : disc.vertices) {
        const float slope = std::abs(v.position.x) + std::abs(v.position.z);
        if (std::abs(v.position.y) > 0.045f && slope < 0.2f) {
            EXPECT_GT(std::abs(v.normal.y), 0.95f) << "a face of the disc points up or down";
        }
    }
}

}  // namespace
