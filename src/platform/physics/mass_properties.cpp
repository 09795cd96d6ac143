#include "platform/physics/mass_properties.hpp"

#include <algorithm>

namespace platform::physics_internal {

namespace {

glm::vec3 centreOf(const MassPart& p) {
    return p.position + p.rotation * p.centroid;
}

}  // namespace

MassProperties massProperties(std::span<const MassPart> parts, float mass,
                              const std::optional<glm::vec3>& centerOfMass,
                              const PartInertia& partInertia) {
    MassProperties out;

    // Centre of mass: given, or the volume-weighted centre of the parts.
    float totalVolume = 0.0f;
    glm::vec3 weighted(0.0f);
    for (const MassPart& p : parts) {
        weighted += centreOf(p) * p.volume;
        totalVolume += p.volume;
    }
    if (centerOfMass)
        out.centerOfMass = *centerOfMass;
    else if (totalVolume > 0.0f)
        out.centerOfMass = weighted / totalVolume;

    // Inertia: each part's own, turned into the body frame and moved to the centre of mass
    // (parallel axes); the diagonal of the sum is what Bullet takes.
    glm::mat3 inertia(0.0f);
    out.shares.reserve(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const MassPart& p = parts[i];
        const float share = totalVolume > 0.0f ? mass * p.volume / totalVolume
                                               : mass / static_cast<float>(parts.size());
        out.shares.push_back(share);
        const glm::vec3 local = partInertia(i, share);
        const glm::mat3 r = glm::mat3_cast(p.rotation);
        glm::mat3 own = r *
                        glm::mat3(glm::vec3(local.x, 0, 0), glm::vec3(0, local.y, 0),
                                  glm::vec3(0, 0, local.z)) *
                        glm::transpose(r);
        const glm::vec3 d = centreOf(p) - out.centerOfMass;
        own += share * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
        inertia += own;
    }
    out.inertia = glm::vec3(inertia[0][0], inertia[1][1], inertia[2][2]);
    if (parts.empty()) out.inertia = glm::vec3(0.1f) * mass;  // a 0.5 m ball's
    out.inertia = glm::max(out.inertia, glm::vec3(1e-6f * mass));
    return out;
}

}  // namespace platform::physics_internal
