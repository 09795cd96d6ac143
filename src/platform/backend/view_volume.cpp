#include "platform/backend/view_volume.hpp"

#include <algorithm>
#include <cmath>

namespace platform::backend {

Sphere boundsOf(const Mesh& mesh) {
    if (mesh.vertices.empty()) return {};
    glm::vec3 low = mesh.vertices.front().position, high = low;
    for (const MeshVertex& v : mesh.vertices) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
    }
    const glm::vec3 centre = (low + high) * 0.5f;
    float radius = 0.0f;
    for (const MeshVertex& v : mesh.vertices)
        radius = std::max(radius, glm::distance(centre, v.position));
    return {centre, radius};
}

Sphere transformed(const glm::mat4& model, const Sphere& local) {
    const float stretch = std::sqrt(std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                                              glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                                              glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))}));
    return {glm::vec3(model * glm::vec4(local.centre, 1.0f)), local.radius * stretch};
}

ViewVolume::ViewVolume(const glm::mat4& m) {
    // Each side of clip space, -w <= x, y, z <= w, as a plane in world space (rows of m).
    const glm::mat4 t = glm::transpose(m);
    planes_ = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (glm::vec4& p : planes_) p /= std::max(1e-12f, glm::length(glm::vec3(p)));
}

bool ViewVolume::touches(const Sphere& s) const {
    for (const glm::vec4& p : planes_)
        if (glm::dot(glm::vec3(p), s.centre) + p.w < -s.radius) return false;
    return true;
}

}  // namespace platform::backend
