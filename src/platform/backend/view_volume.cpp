/*
 * Bounds meshes with spheres and tests them against the six planes of a view. boundsOf and
 * boundsOfTriangles work in the mesh's own space, transformed() carries the result into the world,
 * and ViewVolume::touches() compares it with planes taken from the view-projection matrix.
 */
#include "platform/backend/view_volume.hpp"

#include <algorithm>
#include <cmath>

namespace platform::backend {

namespace {

/// A sphere round the middle of the box of the points `at(0)` to `at(count - 1)`.
template <class PointAt>
Sphere boundsOfPoints(std::size_t count, PointAt at) {
    // No points give a sphere of radius zero at the origin, which touches() treats as a point
    // there.
    if (count == 0) return {};
    glm::vec3 low = at(0), high = low;
    for (std::size_t i = 1; i < count; ++i) {
        low = glm::min(low, at(i));
        high = glm::max(high, at(i));
    }
    const glm::vec3 centre = (low + high) * 0.5f;
    float radius = 0.0f;
    for (std::size_t i = 0; i < count; ++i) radius = std::max(radius, glm::distance(centre, at(i)));
    return {centre, radius};
}

}  // namespace

Sphere boundsOf(const Mesh& mesh) {
    return boundsOfPoints(mesh.vertices.size(),
                          [&](std::size_t i) { return mesh.vertices[i].position; });
}

Sphere boundsOfTriangles(const Mesh& mesh, std::size_t first, std::size_t count) {
    // Both ends are clamped to the index list, so a range running past it shrinks, down to nothing
    // if need be.
    const std::size_t begin = std::min(first * 3, mesh.indices.size());
    const std::size_t end = std::min((first + count) * 3, mesh.indices.size());
    return boundsOfPoints(end - begin, [&](std::size_t i) {
        const std::size_t vertex = mesh.indices[begin + i];
        // An index beyond the vertices counts as the origin, which can only widen the sphere.
        return vertex < mesh.vertices.size() ? mesh.vertices[vertex].position : glm::vec3(0.0f);
    });
}

Sphere transformed(const glm::mat4& model, const Sphere& local) {
    // The columns' lengths are the scales along the axes: a scale of (1, 2, 3) turns radius 2 into
    // 6.
    const float stretch = std::sqrt(std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                                              glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                                              glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))}));
    return {glm::vec3(model * glm::vec4(local.centre, 1.0f)), local.radius * stretch};
}

ViewVolume::ViewVolume(const glm::mat4& m) {
    // Each side of clip space, -w <= x, y, z <= w, as a plane in world space (rows of m).
    const glm::mat4 t = glm::transpose(m);
    planes_ = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // With unit normals the dot product in touches() is a distance in world units, comparable with
    // a radius. The floor avoids dividing by zero.
    for (glm::vec4& p : planes_) p /= std::max(1e-12f, glm::length(glm::vec3(p)));
}

// A sphere beyond a corner may pass although it is out of view, which costs a draw but loses
// nothing visible.
bool ViewVolume::touches(const Sphere& s) const {
    for (const glm::vec4& p : planes_)
        if (glm::dot(glm::vec3(p), s.centre) + p.w < -s.radius) return false;
    return true;
}

}  // namespace platform::backend
