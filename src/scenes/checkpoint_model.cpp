/*
 * Builds three course markers in code: a two-post gate with a chequered banner, a ring with marks
 * around it, and a flat arrow. The public functions at the end only wrap a builder and its
 * arguments in a deferred mesh source, so no geometry is made during the call. Each builder
 * assembles simple shapes into one mesh, with colour and surface set per piece. The gate spans z
 * and stands on y = 0, while the ring's marks circle the z axis.
 */
#include "scenes/checkpoint_model.hpp"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include "platform/render/mesh_builder.hpp"

namespace game {

namespace m = platform::meshes;
using platform::Mesh;
using platform::Surface;
using platform::meshes::append;

namespace {

const glm::vec3 kPost{0.85f, 0.86f, 0.88f};
const glm::vec3 kBannerDark{0.12f, 0.12f, 0.14f};
const glm::vec3 kBannerLight{0.95f, 0.95f, 0.95f};
const glm::vec3 kRing{1.0f, 0.78f, 0.1f};

glm::mat4 at(glm::vec3 p) {
    return glm::translate(glm::mat4(1.0f), p);
}

Mesh makeGate(float width, float height) {
    Mesh gate;
    const float half = width * 0.5f;
    for (float z : {-half, half}) {
        append(gate,
               m::lathe({{0.0f, 0.0f},
                         {0.14f, 0.0f},
                         {0.14f, 0.12f},
                         {0.08f, 0.16f},
                         {0.08f, height},
                         {0.0f, height}},
                        12),
               at({0.0f, 0.0f, z}), kPost, Surface::Metal);
    }
    // The banner: a chequered strip of squares, two rows, between the posts' tops.
    const float square = 0.35f;
    // Only whole squares fit, centred on z = 0: a width of 4 gives 11 squares, 3.85 across,
    // starting at -1.925. A width below 0.35 gives no banner.
    const int across = static_cast<int>(std::floor(width / square));
    const float start = -square * static_cast<float>(across) * 0.5f;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < across; ++i) {
            const bool light = (i + row) % 2 == 0;
            const glm::vec3 c{0.0f, height - 0.25f - square * static_cast<float>(row),
                              start + square * (static_cast<float>(i) + 0.5f)};
            append(gate, m::bevelledBox({0.06f, square, square}, 0.005f), at(c),
                   light ? kBannerLight : kBannerDark, Surface::Cloth);
        }
    return gate;
}

Mesh makeRing(float radius) {
    Mesh ring = m::torus({.major = radius, .minor = 0.09f, .segments = 48, .sides = 10});
    // Painted before the marks are appended, so they keep their own colour.
    m::paint(ring, kRing, Surface::Paint);
    // White marks around it, so its turning shows.
    for (int i = 0; i < 8; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / 8.0f;
        // Translation times rotation turns each mark in place, keeping its thin x side radial. Its
        // 0.22 depth exceeds the tube's 0.18, so it stands out along z.
        const glm::mat4 place = glm::rotate(at({std::cos(a) * radius, std::sin(a) * radius, 0.0f}),
                                            a, glm::vec3(0, 0, 1));
        append(ring, m::bevelledBox({0.05f, 0.3f, 0.22f}, 0.02f), place, kBannerLight,
               Surface::Paint);
    }
    return ring;
}

Mesh makeArrow(float length, glm::vec3 color) {
    // The outline in x-y with its tip at +y.
    const float l = length * 0.5f, w = length * 0.22f, head = length * 0.45f;
    // With length 2 the tip is at y = 1 and the head starts at y = 0.1.
    Mesh shape = m::extrude({{-w * 0.45f, -l},
                             {w * 0.45f, -l},
                             {w * 0.45f, l - head},
                             {w, l - head},
                             {0.0f, l},
                             {-w, l - head},
                             {-w * 0.45f, l - head}},
                            length * 0.12f);
    m::paint(shape, color, Surface::Paint);
    // Tip (+y) to +z and the flat face to +x: seen from the side, as the camera sees it.
    const glm::mat4 turn{{0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}};
    Mesh out;
    // The turn cycles the axes (x to y, y to z, z to x), a pure rotation, so faces aren't
    // mirrored.
    append(out, shape, turn);
    return out;
}

}  // namespace

platform::MeshSource checkpointGateMesh(float width, float height) {
    // Captured by value, since the builder may run after this call's arguments are gone.
    return platform::MeshSource::later([=] { return makeGate(width, height); });
}

platform::MeshSource checkpointRingMesh(float radius) {
    return platform::MeshSource::later([=] { return makeRing(radius); });
}

platform::MeshSource guideArrowMesh(float length, glm::vec3 color) {
    return platform::MeshSource::later([=] { return makeArrow(length, color); });
}

}  // namespace game
