#include "scenes/terrain_mesh.hpp"

#include <cmath>

namespace game::terrain_mesh {

using platform::Mesh;
using platform::MeshVertex;

namespace {

// Neighbouring stretches of ground closer than this in angle are drawn as one smooth surface.
const float kSmoothCos = std::cos(glm::radians(40.0f));

bool sheer(glm::vec2 a, glm::vec2 b) {
    return b.x - a.x < 1e-5f;
}

/// The up-facing normal of a sloping edge, in the riding plane.
glm::vec2 slopeNormal(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = glm::normalize(b - a);
    return {-d.y, d.x};
}

/// The normal to draw edge `i` of `run` with at its end `atEnd`: shared with the neighbouring
/// edge when the two meet at a gentle angle.
glm::vec2 cornerNormal(const ProfileRun& run, std::size_t i, bool atEnd) {
    const auto& p = run.points;
    const glm::vec2 own = slopeNormal(p[i], p[i + 1]);
    const std::size_t j = atEnd ? i + 1 : i - 1;  // the neighbouring edge
    const bool exists = atEnd ? i + 2 < p.size() : i >= 1;
    if (!exists || sheer(p[j], p[j + 1])) return own;
    const glm::vec2 other = slopeNormal(p[j], p[j + 1]);
    if (glm::dot(own, other) < kSmoothCos) return own;
    return glm::normalize(own + other);
}

}  // namespace

void addQuad(Mesh& mesh, const glm::vec3 (&corners)[4], const glm::vec3 (&normals)[4],
             const glm::vec2 (&uvs)[4], glm::vec3 outward) {
    const glm::vec3 face = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
    const bool flip = glm::dot(face, outward) < 0.0f;
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int k = 0; k < 4; ++k) {
        const int c = flip ? 3 - k : k;
        mesh.vertices.push_back(MeshVertex{corners[c], normals[c], uvs[c]});
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + i);
}

void addFlatQuad(Mesh& mesh, const glm::vec3 (&corners)[4], glm::vec3 outward) {
    const glm::vec3 n = glm::normalize(outward);
    const float u = glm::distance(corners[0], corners[1]);
    const float v = glm::distance(corners[1], corners[2]);
    addQuad(mesh, corners, {n, n, n, n}, {{0, 0}, {u, 0}, {u, v}, {0, v}}, outward);
}

Mesh topBand(const ProfileRun& run, std::size_t from, std::size_t to, float z0, float z1) {
    Mesh mesh;
    const auto& p = run.points;
    float along = 0.0f;  // metres of ground before this edge, for the texture
    for (std::size_t i = 0; i < from; ++i) along += glm::distance(p[i], p[i + 1]);
    for (std::size_t i = from; i < to; ++i) {
        const glm::vec2 a = p[i], b = p[i + 1];
        const float length = glm::distance(a, b);
        if (sheer(a, b)) {
            // The face of a step: up faces back along the track, down faces on.
            const glm::vec3 out{b.y > a.y ? -1.0f : 1.0f, 0.0f, 0.0f};
            addFlatQuad(mesh, {{a.x, a.y, z0}, {a.x, a.y, z1}, {b.x, b.y, z1}, {b.x, b.y, z0}},
                        out);
        } else {
            const glm::vec2 na = cornerNormal(run, i, false), nb = cornerNormal(run, i, true);
            const glm::vec3 n0{na, 0.0f}, n1{nb, 0.0f};
            addQuad(mesh, {{a.x, a.y, z0}, {a.x, a.y, z1}, {b.x, b.y, z1}, {b.x, b.y, z0}},
                    {n0, n0, n1, n1},
                    {{along, z0}, {along, z1}, {along + length, z1}, {along + length, z0}},
                    glm::vec3(slopeNormal(a, b), 0.0f));
        }
        along += length;
    }
    return mesh;
}

Mesh earthBody(const ProfileRun& run, float floor, float z0, float z1) {
    Mesh mesh;
    const auto& p = run.points;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        const glm::vec2 a = p[i], b = p[i + 1];
        if (sheer(a, b)) continue;  // no area on the sides
        for (float z : {z0, z1}) {
            const glm::vec3 out{0.0f, 0.0f, z < 0.5f * (z0 + z1) ? -1.0f : 1.0f};
            const glm::vec3 n = out;
            addQuad(mesh, {{a.x, floor, z}, {b.x, floor, z}, {b.x, b.y, z}, {a.x, a.y, z}},
                    {n, n, n, n}, {{a.x, floor}, {b.x, floor}, {b.x, b.y}, {a.x, a.y}}, out);
        }
    }
    // The ends: a pit's walls, the world's edge.
    const glm::vec2 first = p.front(), last = p.back();
    addFlatQuad(mesh,
                {{first.x, floor, z0},
                 {first.x, floor, z1},
                 {first.x, first.y, z1},
                 {first.x, first.y, z0}},
                {-1.0f, 0.0f, 0.0f});
    addFlatQuad(
        mesh,
        {{last.x, floor, z0}, {last.x, floor, z1}, {last.x, last.y, z1}, {last.x, last.y, z0}},
        {1.0f, 0.0f, 0.0f});
    return mesh;
}

Mesh plate(glm::vec2 x, glm::vec2 z, float y) {
    Mesh mesh;
    addFlatQuad(mesh, {{x.x, y, z.x}, {x.y, y, z.x}, {x.y, y, z.y}, {x.x, y, z.y}},
                {0.0f, 1.0f, 0.0f});
    return mesh;
}

}  // namespace game::terrain_mesh
