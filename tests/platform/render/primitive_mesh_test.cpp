// The shapes a MeshRenderer draws: closed, wound outward, and the size the scene data expects.

#include <gmock/gmock.h>

#include <glm/gtc/epsilon.hpp>

#include <map>
#include <tuple>

#include "platform/render/primitive_mesh.hpp"

namespace {

using platform::Mesh;

struct Shape {
    const char* name;
    Mesh mesh;
    glm::vec3 low, high;  // expected bounds
};

std::vector<Shape> shapes() {
    using namespace platform;
    const glm::vec3 h{0.5f};
    return {
        {"box", boxMesh(), -h, h},
        {"sphere", sphereMesh(), -h, h},
        {"cylinder", cylinderMesh(), -h, h},
        {"wedge", wedgeMesh(), -h, h},
        {"capsule 3:1", capsuleMesh(3.0f), {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}},
        {"capsule squat", capsuleMesh(0.5f), -h, h},
    };
}

TEST(PrimitiveMesh, FillsItsBoundsExactly) {
    for (const Shape& s : shapes()) {
        SCOPED_TRACE(s.name);
        glm::vec3 low{1e9f}, high{-1e9f};
        for (const auto& v : s.mesh.vertices) {
            low = glm::min(low, v.position);
            high = glm::max(high, v.position);
        }
        EXPECT_TRUE(glm::all(glm::epsilonEqual(low, s.low, 1e-4f)));
        EXPECT_TRUE(glm::all(glm::epsilonEqual(high, s.high, 1e-4f)));
    }
}

TEST(PrimitiveMesh, EveryTriangleFacesOutwardAlongItsNormals) {
    // Back faces are culled: a triangle wound the wrong way is a hole in the shape.
    for (const Shape& s : shapes()) {
        SCOPED_TRACE(s.name);
        ASSERT_EQ(s.mesh.indices.size() % 3, 0u);
        // The shapes are convex, so the mean of their corners lies inside, away from every face.
        glm::vec3 centre{0.0f};
        for (const auto& v : s.mesh.vertices)
            centre += v.position / static_cast<float>(s.mesh.vertices.size());
        int wrong = 0, inward = 0;
        for (std::size_t t = 0; t < s.mesh.indices.size(); t += 3) {
            const auto& a = s.mesh.vertices[s.mesh.indices[t]];
            const auto& b = s.mesh.vertices[s.mesh.indices[t + 1]];
            const auto& c = s.mesh.vertices[s.mesh.indices[t + 2]];
            const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            ASSERT_GT(glm::length(face), 0.0f) << "a triangle without area";
            if (glm::dot(face, a.normal + b.normal + c.normal) <= 0.0f) ++wrong;
            if (glm::dot(face, (a.position + b.position + c.position) / 3.0f - centre) <= 0.0f)
                ++inward;
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(inward, 0);
        for (const auto& v : s.mesh.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
}

TEST(PrimitiveMesh, SurfacesAreClosed) {
    // Every edge, matched by position (seams repeat vertices), is shared by exactly two
    // triangles running it in opposite directions: no missing cap, no gap at a seam.
    auto key = [](glm::vec3 p) {
        return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f),
                               std::lround(p.z * 1e4f));
    };
    for (const Shape& s : shapes()) {
        SCOPED_TRACE(s.name);
        using Point = decltype(key(glm::vec3{}));
        std::map<std::pair<Point, Point>, int> directed;
        for (std::size_t t = 0; t < s.mesh.indices.size(); t += 3)
            for (int e = 0; e < 3; ++e) {
                const Point from = key(s.mesh.vertices[s.mesh.indices[t + e]].position);
                const Point to = key(s.mesh.vertices[s.mesh.indices[t + (e + 1) % 3]].position);
                ++directed[{from, to}];
            }
        int open = 0;
        for (const auto& [edge, count] : directed) {
            const auto back = directed.find({edge.second, edge.first});
            if (count != 1 || back == directed.end() || back->second != 1) ++open;
        }
        EXPECT_EQ(open, 0);
    }
}

TEST(PrimitiveMesh, WedgeRisesTowardsPlusX) {
    // The ramp's top edge is at +x; at -x it lies flat on the ground.
    for (const auto& v : platform::wedgeMesh().vertices) {
        if (v.position.y > 0.0f) {
            EXPECT_FLOAT_EQ(v.position.x, 0.5f);
        }
    }
}

}  // namespace
