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
// after it is first shown: build a new one instead. A MeshSource may also make its mesh only when
// the renderer first draws it: a run without a window (tests, the headless game, the level
// tools) never spends the time, nor does a bike nobody rides.

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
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

/// A mesh made already, or the way to make it the first time it is asked for. Copies share it:
/// the mesh is made once for all of them.
class MeshSource {
  public:
    MeshSource() = default;
    MeshSource(std::nullptr_t) {}
    /// A mesh made already (none when `mesh` is empty).
    MeshSource(SharedMesh mesh)
        : state_(mesh ? std::make_shared<State>(State{{}, std::move(mesh)}) : nullptr) {}
    MeshSource(std::shared_ptr<Mesh> mesh) : MeshSource(SharedMesh(std::move(mesh))) {}
    /// A mesh `make` makes when it is first asked for.
    static MeshSource later(std::function<Mesh()> make) {
        MeshSource source;
        source.state_ = std::make_shared<State>(State{std::move(make), nullptr});
        return source;
    }

    /// The mesh, made now if it has not been yet; empty for none.
    const SharedMesh& get() const {
        static const SharedMesh kNone;
        if (!state_) return kNone;
        if (!state_->mesh) {
            state_->mesh = std::make_shared<const Mesh>(state_->make());
            state_->make = nullptr;  // what it captured goes
        }
        return state_->mesh;
    }
    const Mesh* operator->() const { return get().get(); }
    const Mesh& operator*() const { return *get(); }
    /// Whether there is a mesh, made or to be made.
    explicit operator bool() const { return state_ != nullptr; }
    /// Whether the mesh has been made.
    bool made() const { return state_ && state_->mesh; }
    /// The same source (copies of one another), or both none.
    bool operator==(const MeshSource&) const = default;

  private:
    struct State {
        std::function<Mesh()> make;
        SharedMesh mesh;
    };
    std::shared_ptr<State> state_;
};

}  // namespace platform
