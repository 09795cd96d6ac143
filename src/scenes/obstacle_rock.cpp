// The obstacles of their own shape: the tank trap's crossed beams and the boulders.

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/physics.hpp"
#include "scenes/obstacle_parts.hpp"
#include "scenes/terrain_mesh.hpp"

namespace game::obstacle_parts {

using platform::GameObject;

void tankTrap(Placed& p, GameObject& o, const Material& m) {
    // Three beams through the middle, each tilted so the trap stands on three of their ends.
    const glm::vec3 s = p.def.size;
    const float beam = std::max({s.x, s.y, s.z}) * 1.25f;
    const float thick = 0.16f;
    const std::array<glm::quat, 3> turns{
        glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)),
        glm::angleAxis(glm::radians(-45.0f), glm::vec3(0, 0, 1)),
        glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)),
    };
    int n = 0;
    for (const glm::quat& turn : turns) {
        GameObject& b = p.scene.createObject(o.name + "Beam" + std::to_string(n++), &o);
        b.tag = "ground";
        b.transform().setLocalRotation(turn);
        const glm::vec3 size =
            n == 3 ? glm::vec3(thick, thick, beam) : glm::vec3(beam, thick, thick);
        b.addComponent<platform::BoxCollider>().size = size;
        drawShape(b, platform::Primitive::Box, size, m);
    }
}

namespace {

/// The same numbers for the same seed: a rock keeps its shape from one build to the next.
class Noise {
  public:
    explicit Noise(std::uint64_t seed)
        : state_(seed * 6364136223846793005ull + 1442695040888963407ull) {}
    float next() {  // 0 to 1
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<float>((state_ >> 40) & 0xffffff) / static_cast<float>(0xffffff);
    }

  private:
    std::uint64_t state_;
};

std::uint64_t hashOf(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

/// The corners of a rough boulder in a box of `size` centred on the origin: an octahedron cut
/// twice, each corner pushed in a little.
std::vector<glm::vec3> boulderCorners(glm::vec3 size, Noise& noise) {
    std::vector<glm::vec3> dirs;
    for (int y = -1; y <= 1; ++y)
        for (int i = 0; i < 8; ++i) {
            const float a = glm::radians(45.0f * static_cast<float>(i) + (y == 0 ? 0.0f : 22.5f));
            const float r = y == 0 ? 1.0f : 0.72f;
            dirs.push_back({r * std::cos(a), 0.7f * static_cast<float>(y), r * std::sin(a)});
        }
    dirs.push_back({0.0f, 1.0f, 0.0f});
    dirs.push_back({0.0f, -1.0f, 0.0f});
    std::vector<glm::vec3> out;
    for (const glm::vec3& d : dirs) {
        const float k = 0.78f + 0.22f * noise.next();
        glm::vec3 c = glm::normalize(d) * k * 0.5f * size;
        c.y = std::max(c.y, -0.5f * size.y);  // a flat enough foot to sit on
        out.push_back(c);
    }
    return out;
}

/// A faceted surface over the corners: the rings of eight joined to each other and to the poles.
platform::Mesh boulderMesh(const std::vector<glm::vec3>& c) {
    platform::Mesh mesh;
    auto face = [&](glm::vec3 a, glm::vec3 b, glm::vec3 d, glm::vec3 e) {
        const glm::vec3 mid = (a + b + d + e) * 0.25f;
        const glm::vec3 n = glm::normalize(glm::cross(b - a, d - a) + glm::cross(d - a, e - a));
        const glm::vec3 out = glm::dot(n, mid) >= 0.0f ? n : -n;
        terrain_mesh::addQuad(mesh, {a, b, d, e}, {out, out, out, out},
                              {{a.x, a.y}, {b.x, b.y}, {d.x, d.y}, {e.x, e.y}}, out);
    };
    auto ring = [&](int r, int i) { return c[static_cast<std::size_t>(r * 8 + (i % 8))]; };
    const glm::vec3 top = c[24], bottom = c[25];
    for (int i = 0; i < 8; ++i) {
        face(ring(0, i), ring(0, i + 1), ring(1, i + 1), ring(1, i));
        face(ring(1, i), ring(1, i + 1), ring(2, i + 1), ring(2, i));
        face(ring(2, i), ring(2, i + 1), top, top);
        face(ring(0, i), ring(0, i + 1), bottom, bottom);
    }
    return mesh;
}

}  // namespace

void rock(Placed& p, GameObject& o, const Material& m) {
    Noise noise(hashOf(o.name) ^ static_cast<std::uint64_t>(p.def.size.x * 1000.0f));
    const std::vector<glm::vec3> corners = boulderCorners(p.def.size, noise);
    auto& hull = o.addComponent<platform::ConvexCollider>();
    hull.points.edit() = corners;
    hull.friction = gripOf(m.surface);
    auto& r = o.addComponent<platform::MeshRenderer>();
    r.mesh = platform::MeshSource::later([corners] { return boulderMesh(corners); });
    r.surface = m.surface;
    r.color = glm::vec4(m.color, 1.0f);
}

}  // namespace game::obstacle_parts
