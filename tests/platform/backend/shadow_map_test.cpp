// The sun's view: the shadow pass keeps only the faces turned to the sun, by their winding in
// the sun's view, so that winding has to be the one the renderer keeps.

#include <gmock/gmock.h>

#include "platform/backend/shadow_map.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/primitive_mesh.hpp"

namespace {

using platform::Primitive;

/// Twice the signed area of a triangle on the map (x right, y up): positive counter-clockwise.
float windingOnMap(const glm::mat4& viewProjection, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const auto onMap = [&](glm::vec3 p) { return glm::vec2(viewProjection * glm::vec4(p, 1)); };
    const glm::vec2 pa = onMap(a), pb = onMap(b), pc = onMap(c);
    const glm::vec2 ab = pb - pa, ac = pc - pa;
    return ab.x * ac.y - ab.y * ac.x;
}

TEST(ShadowMap, TheFacesTurnedToTheSunWindTheWayTheShadowPassKeeps) {
    const glm::vec3 suns[] = {
        {0.3f, -1.0f, 0.4f}, {-0.6f, -0.5f, 0.2f}, {0.0f, -1.0f, 0.0f}, {0.8f, -0.2f, -0.5f}};
    for (Primitive shape : {Primitive::Box, Primitive::Sphere, Primitive::Wedge}) {
        const platform::Mesh mesh = platform::primitiveMesh(shape);
        for (const glm::vec3& sun : suns) {
            const auto view = platform::backend::fitShadow(sun, {1, 2, 3}, 20.0f, 1024);
            int facing = 0;
            for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
                const glm::vec3 a = mesh.vertices[mesh.indices[i]].position;
                const glm::vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
                const glm::vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
                const glm::vec3 outward =
                    glm::normalize(glm::vec3(mesh.vertices[mesh.indices[i]].normal) +
                                   mesh.vertices[mesh.indices[i + 1]].normal +
                                   mesh.vertices[mesh.indices[i + 2]].normal);
                const float towardSun = glm::dot(outward, -glm::normalize(sun));
                if (std::abs(towardSun) < 0.2f) continue;  // edge on: either way
                const float winding = windingOnMap(view.viewProjection, a, b, c);
                const bool kept =
                    platform::backend::kSunFacingCounterClockwise ? winding > 0.0f : winding < 0.0f;
                EXPECT_EQ(kept, towardSun > 0.0f)
                    << "shape " << static_cast<int>(shape) << ", triangle " << i / 3;
                if (towardSun > 0.0f) ++facing;
            }
            EXPECT_GT(facing, 0);
        }
    }
}

}  // namespace
