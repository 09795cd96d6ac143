#pragma once
// A drawable surface as plain vertex and index lists, built in code (there are no model files).
// Faces are wound counter-clockwise seen from outside, in a right-handed frame, with one normal
// per vertex; `uv` is the surface's own texture coordinate (metres along the surface where that
// makes sense, so procedural textures keep their scale).
//
// A vertex may carry a colour and a surface of its own, so that one mesh can hold a whole model
// made of several materials (a bike's paint, chrome and rubber) and draw in one call.
//
// A MeshRenderer shares a mesh through a shared_ptr<const Mesh>: many objects can show one
// mesh, and the renderer uploads it once, the first time it is drawn. A mesh is never changed
// after it is first shown: build a new one instead.

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/render/surface.hpp"

namespace platform {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv{0.0f};
    glm::vec3 color{1.0f};             // multiplies the renderer's colour
    std::optional<Surface> surface{};  // empty: the renderer's surface
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles
};

using SharedMesh = std::shared_ptr<const Mesh>;

}  // namespace platform
