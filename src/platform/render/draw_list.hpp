#pragma once
// DrawList: what one frame's 3D pass draws, gathered from the render worlds of the open scene
// and the kept-alive objects (render_world.hpp) without any GL: the cameras in order of depth,
// the scene's look, the meshes' instances grouped by mesh (opaque and see-through apart) and the
// live particles. The renderer hands it to the GPU; a frame's record (frame_record.hpp) is
// written from it, so that a frame that would draw what is on screen is not drawn again.
//
// Gathering reads each drawable where the frame left it; the list holds copies, never a pointer
// to a component, so it stays valid whatever happens to the scene afterwards. Meshes are held
// by their shared pointers until the next gather.

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/camera.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace platform {

class FrameRecord;
class SceneManager;

/// One drawn copy of a mesh as the GPU reads it: where it stands, how its normals turn, its
/// colour and surface. Plain floats, no padding.
struct MeshInstance {
    glm::mat4 model;
    glm::vec3 normal0, normal1, normal2;  // columns of the normal matrix
    glm::vec4 color;
    float surface;
};
static_assert(sizeof(MeshInstance) == sizeof(float) * (16 + 3 * 3 + 4 + 1), "no padding");

struct ParticleInstance {
    glm::vec4 positionSize;
    glm::vec4 color;
};
static_assert(sizeof(ParticleInstance) == sizeof(float) * 8, "no padding");

/// The instances of one mesh that cast shadows (or not) in one pass.
struct DrawGroup {
    SharedMesh mesh;  // a scene's own mesh; empty: the primitive below
    Primitive shape = Primitive::Box;
    float capsuleRatio = 1.0f;  // a capsule's height over its diameter, in steps of 1/20
    bool castsShadow = false;
    bool pictured = false;  // one of its instances shows a surface picture
    std::vector<MeshInstance> instances;
};

struct CameraView {
    float depth;
    glm::mat4 view, projection;
    glm::vec3 position, forward, right, up;
    float fieldOfView, aspect, nearClip, farClip;
    bool clearWithSky;
};

/// The frame's look (a RenderSettings), its sun's direction made a unit vector.
struct Look {
    glm::vec3 skyColor, skyTop, ambient, lightDirection, lightColor, fogColor, backdropColor;
    float cloudCover, fogStart, fogEnd, shadowDistance;
    Backdrop backdrop;
};

/// The look of `settings`.
Look lookOf(const RenderSettings& settings);

/// Which primitive mesh a group of that shape and proportion draws: one key per shape, capsules
/// one per proportion in steps of 1/20 (so their round ends stay round).
int primitiveMeshKey(Primitive shape, float capsuleRatio);

class DrawList {
  public:
    DrawList();

    /// Gathers the frame from the open scene and the kept-alive objects, for a framebuffer of
    /// `size` pixels (its aspect shapes the cameras' projections).
    void gather(SceneManager& scenes, glm::ivec2 size);
    /// Nothing to draw, under the default look (a frame whose scene is hidden).
    void clear();
    /// A frame with one of each kind of drawing a frame can hold, in view of its camera: a
    /// pictured and a plain mesh that cast shadows, a see-through one, particles, the sky with
    /// clouds and a backdrop. Drawn once, it has a software rasteriser compile every shader
    /// variant the game's frames use.
    static DrawList sample(glm::ivec2 size);

    /// In order of depth; ties keep the order of their objects.
    const std::vector<CameraView>& cameras() const { return cameras_; }
    const Look& look() const { return look_; }
    /// The groups in the order their meshes first appeared this frame, none of them empty.
    const std::vector<DrawGroup>& opaque() const { return opaque_; }
    const std::vector<DrawGroup>& transparent() const { return transparent_; }
    const std::vector<ParticleInstance>& particles() const { return particles_; }
    /// The surfaces the renderers themselves name this frame, one bit each by Surface's value.
    std::uint32_t surfaces() const { return surfaces_; }

    /// Everything the list hands the GPU, for telling whether two frames draw the same.
    void record(FrameRecord& out) const;

  private:
    void gatherMesh(const MeshRenderer& renderer);
    void gatherParticles(const ParticleSystem& system);
    void gatherCamera(const Camera& camera, float aspect);
    DrawGroup& groupFor(const MeshRenderer& renderer, const SharedMesh& mesh, float capsuleRatio,
                        bool transparent);

    struct GroupKey {
        const Mesh* mesh;
        int primitive;
        bool castsShadow, transparent;
        bool operator==(const GroupKey&) const = default;
    };
    struct GroupKeyHash {
        std::size_t operator()(const GroupKey& k) const;
    };
    std::unordered_map<GroupKey, std::size_t, GroupKeyHash> groupIndex_;
    std::vector<DrawGroup> opaque_, transparent_;
    std::vector<std::vector<MeshInstance>> spareInstances_;  // kept for their memory
    std::vector<ParticleInstance> particles_;
    std::vector<CameraView> cameras_;
    Look look_;
    std::uint32_t surfaces_ = 0;
};

}  // namespace platform
