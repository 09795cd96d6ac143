#include "platform/render/primitive_mesh.hpp"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace platform {

namespace {

/// A flat polygon (convex, corners in order either way round) with one normal; wound so that its
/// front faces along `normal`.
void addFlatFace(Mesh& mesh, std::initializer_list<glm::vec3> corners, glm::vec3 normal) {
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const glm::vec3& c : corners) mesh.vertices.push_back({c, normal});
    const std::vector<glm::vec3> p(corners);
    const bool flip = glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), normal) < 0.0f;
    for (std::uint32_t i = 1; i + 1 < p.size(); ++i) {
        mesh.indices.push_back(base);
        mesh.indices.push_back(base + (flip ? i + 1 : i));
        mesh.indices.push_back(base + (flip ? i : i + 1));
    }
}

/// Quads between rings of a surface of revolution about y, `ringSize` vertices a ring, in order
/// of rising angle; rings run from the top down.
void stitchRings(Mesh& mesh, std::uint32_t first, int rings, int ringSize) {
    for (int r = 0; r + 1 < rings; ++r) {
        for (int s = 0; s + 1 < ringSize; ++s) {
            const auto a = first + static_cast<std::uint32_t>(r * ringSize + s);
            const auto b = a + static_cast<std::uint32_t>(ringSize);
            // a -- a+1 on the upper ring, b -- b+1 below: counter-clockwise from outside.
            mesh.indices.insert(mesh.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
}

glm::vec3 around(float angle) {
    return {std::cos(angle), 0.0f, -std::sin(angle)};
}

/// A sphere of radius 0.5 whose upper half is raised by `lift` and lower half lowered by it.
Mesh stretchedSphere(float lift, int slices, int stacks) {
    assert(slices >= 3 && stacks >= 2 && "too coarse for a round shape");
    Mesh mesh;
    const int ringSize = slices + 1;  // the seam vertex is repeated
    int rings = 0;
    auto addRing = [&](float polar, float shift) {
        for (int s = 0; s <= slices; ++s) {
            const float azimuth =
                glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(slices);
            const glm::vec3 n =
                around(azimuth) * std::sin(polar) + glm::vec3(0, std::cos(polar), 0);
            mesh.vertices.push_back({n * 0.5f + glm::vec3(0, shift, 0), n});
        }
        ++rings;
    };
    const int half = std::max(1, stacks / 2);
    for (int i = 0; i <= half; ++i)
        addRing(glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(half), lift);
    // With a lift the equator is doubled: the band between the two copies is the capsule's side.
    for (int i = lift > 0.0f ? 0 : 1; i <= half; ++i)
        addRing(glm::half_pi<float>() * (1.0f + static_cast<float>(i) / static_cast<float>(half)),
                -lift);
    stitchRings(mesh, 0, rings, ringSize);
    // The poles are rings of one repeated point: drop the triangles that have no area there.
    std::vector<std::uint32_t> kept;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const glm::vec3& a = mesh.vertices[mesh.indices[t]].position;
        const glm::vec3& b = mesh.vertices[mesh.indices[t + 1]].position;
        const glm::vec3& c = mesh.vertices[mesh.indices[t + 2]].position;
        if (glm::length(glm::cross(b - a, c - a)) > 1e-7f)
            kept.insert(kept.end(), mesh.indices.begin() + static_cast<long>(t),
                        mesh.indices.begin() + static_cast<long>(t) + 3);
    }
    mesh.indices = std::move(kept);
    return mesh;
}

}  // namespace

Mesh boxMesh() {
    Mesh mesh;
    const float h = 0.5f;
    addFlatFace(mesh, {{h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}}, {1, 0, 0});
    addFlatFace(mesh, {{-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}}, {-1, 0, 0});
    addFlatFace(mesh, {{-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}}, {0, 1, 0});
    addFlatFace(mesh, {{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}}, {0, -1, 0});
    addFlatFace(mesh, {{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}}, {0, 0, 1});
    addFlatFace(mesh, {{-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}}, {0, 0, -1});
    return mesh;
}

Mesh sphereMesh(int slices, int stacks) {
    return stretchedSphere(0.0f, slices, stacks);
}

Mesh capsuleMesh(float heightOverDiameter, int slices, int stacks) {
    const float lift = std::max(0.0f, heightOverDiameter - 1.0f) * 0.5f;
    return stretchedSphere(lift, slices, stacks);
}

Mesh cylinderMesh(int slices) {
    assert(slices >= 3 && "too coarse for a round shape");
    Mesh mesh;
    const int ringSize = slices + 1;
    for (float y : {0.5f, -0.5f}) {
        for (int s = 0; s <= slices; ++s) {
            const glm::vec3 n =
                around(glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(slices));
            mesh.vertices.push_back({n * 0.5f + glm::vec3(0, y, 0), n});
        }
    }
    stitchRings(mesh, 0, 2, ringSize);
    for (float y : {0.5f, -0.5f}) {
        const auto centre = static_cast<std::uint32_t>(mesh.vertices.size());
        const glm::vec3 n{0, y > 0 ? 1.0f : -1.0f, 0};
        mesh.vertices.push_back({{0, y, 0}, n});
        for (int s = 0; s <= slices; ++s) {
            const glm::vec3 r =
                around(glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(slices));
            mesh.vertices.push_back({r * 0.5f + glm::vec3(0, y, 0), n});
        }
        for (int s = 0; s < slices; ++s) {
            const auto a = centre + 1 + static_cast<std::uint32_t>(s);
            // Rising angle runs counter-clockwise seen from above.
            if (y > 0)
                mesh.indices.insert(mesh.indices.end(), {centre, a, a + 1});
            else
                mesh.indices.insert(mesh.indices.end(), {centre, a + 1, a});
        }
    }
    return mesh;
}

Mesh wedgeMesh() {
    Mesh mesh;
    const float h = 0.5f;
    const glm::vec3 a0{-h, -h, -h}, b0{h, -h, -h}, c0{h, h, -h};  // the profile at the back
    const glm::vec3 a1{-h, -h, h}, b1{h, -h, h}, c1{h, h, h};     // and at the front
    addFlatFace(mesh, {a0, b0, b1, a1}, {0, -1, 0});
    addFlatFace(mesh, {b0, c0, c1, b1}, {1, 0, 0});
    addFlatFace(mesh, {a0, a1, c1, c0}, glm::normalize(glm::vec3(-1, 1, 0)));
    addFlatFace(mesh, {a0, b0, c0}, {0, 0, -1});
    addFlatFace(mesh, {a1, b1, c1}, {0, 0, 1});
    return mesh;
}

Mesh primitiveMesh(Primitive shape) {
    switch (shape) {
        case Primitive::Box:
            return boxMesh();
        case Primitive::Sphere:
            return sphereMesh();
        case Primitive::Cylinder:
            return cylinderMesh();
        case Primitive::Capsule:
            return capsuleMesh(2.0f);
        case Primitive::Wedge:
            return wedgeMesh();
    }
    return boxMesh();
}

}  // namespace platform
