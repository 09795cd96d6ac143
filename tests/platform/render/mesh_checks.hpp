#pragma once
// What every closed mesh the renderer draws must be: each edge shared by two triangles running it
// opposite ways (no hole, no face turned round), fronts agreeing with the vertex normals, and the
// volume it encloses positive (outward) and the size its shape says.

#include <cmath>
#include <map>
#include <tuple>

#include "platform/render/mesh.hpp"

namespace mesh_checks {

/// Edges (matched by position: seams repeat vertices) not paired with one running the other way.
inline int openEdges(const platform::Mesh& mesh) {
    auto key = [](glm::vec3 p) {
        return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f),
                               std::lround(p.z * 1e4f));
    };
    using Point = decltype(key(glm::vec3{}));
    std::map<std::pair<Point, Point>, int> directed;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
            const Point from = key(mesh.vertices[mesh.indices[t + e]].position);
            const Point to = key(mesh.vertices[mesh.indices[t + (e + 1) % 3]].position);
            if (from != to) ++directed[{from, to}];
        }
    int open = 0;
    for (const auto& [edge, count] : directed) {
        const auto back = directed.find({edge.second, edge.first});
        if (count != 1 || back == directed.end() || back->second != 1) ++open;
    }
    return open;
}

/// Triangles whose front faces away from their vertices' normals (or that have no area).
inline int facesAgainstNormals(const platform::Mesh& mesh) {
    int wrong = 0;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const auto& a = mesh.vertices[mesh.indices[t]];
        const auto& b = mesh.vertices[mesh.indices[t + 1]];
        const auto& c = mesh.vertices[mesh.indices[t + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(face) <= 0.0f || glm::dot(face, a.normal + b.normal + c.normal) <= 0.0f)
            ++wrong;
    }
    return wrong;
}

/// The volume a closed mesh encloses: positive when its faces point out.
inline double signedVolume(const platform::Mesh& mesh) {
    double volume = 0.0;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const glm::dvec3 a(mesh.vertices[mesh.indices[t]].position);
        const glm::dvec3 b(mesh.vertices[mesh.indices[t + 1]].position);
        const glm::dvec3 c(mesh.vertices[mesh.indices[t + 2]].position);
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return volume;
}

}  // namespace mesh_checks
