#pragma once
// Draws the 3D part of a frame with OpenGL 3.3 core (or ES 3.0): every enabled camera of the
// open scene and of the kept-alive objects in order of depth, the mesh primitives with their
// colours, one directional light with ambient and linear fog, and the particle systems as quads
// facing the camera. Shaders stay in the subset GLSL ES 3.00 also accepts.
//
// A frame comes in two halves: prepare() gathers what to draw (at the engine's draw step, while
// the scene is as the frame left it), submit() hands it to GL later, once the window knows the
// frame differs from the one on screen (record() writes what it would draw, for that comparison).
//
// Needs a current GL context for its whole life. GL names are plain unsigned ints here so this
// header stays free of GL.

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/backend/screen_veil.hpp"
#include "platform/render/primitive_mesh.hpp"

namespace platform {
class Engine;
class RenderSettings;
}  // namespace platform

namespace platform::backend {

class FrameRecord;

class SceneRenderer {
  public:
    /// Compiles the shaders and uploads the primitive meshes; throws std::runtime_error when the
    /// driver refuses a shader.
    explicit SceneRenderer(bool openGlEs);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Gathers the frame for a framebuffer of `size` pixels, under `veil` (a veil that hides the
    /// scene gathers nothing). May upload meshes drawn for the first time.
    void prepare(Engine& engine, glm::ivec2 size, const ScreenVeil& veil = {});
    /// What the prepared frame would put on screen.
    void record(FrameRecord& out) const;
    /// Draws the prepared frame into the bound framebuffer. Without any enabled camera the frame
    /// is cleared to the scene's sky, so the widgets still have a background.
    void submit();
    /// Prepares and submits at once.
    void draw(Engine& engine, glm::ivec2 size) {
        prepare(engine, size);
        submit();
    }
    /// True once after some mesh went to the GPU anew (its name may be an old one's).
    bool takeUploaded() { return std::exchange(uploaded_, false); }

    struct Stats {
        int cameras = 0;
        int meshes = 0;
        int particles = 0;
        int drawCalls = 0;
    };
    /// What the last draw() drew.
    const Stats& stats() const { return stats_; }

  private:
    struct GpuMesh {
        unsigned vao = 0, vertexBuffer = 0, indexBuffer = 0;
        int indexCount = 0;
    };
    struct MeshInstance {
        glm::mat4 model;
        glm::vec3 normal0, normal1, normal2;  // columns of the normal matrix
        glm::vec4 color;
    };
    struct ParticleInstance {
        glm::vec4 positionSize;
        glm::vec4 color;
    };
    struct Look;

    GpuMesh upload(const Mesh& data);
    /// The mesh for a shape; capsules come in a few proportions so their ends stay round.
    const GpuMesh& meshFor(Primitive shape, float capsuleRatio);
    /// The uploaded copy of a scene's own mesh (uploaded the first time it is drawn).
    const GpuMesh& meshFor(const SharedMesh& mesh);
    /// Frees the uploaded copies of meshes that no renderer holds any more.
    void dropUnusedMeshes();
    static void release(GpuMesh& mesh);
    void collect(Engine& engine);
    void drawMeshes(const std::map<const GpuMesh*, std::vector<MeshInstance>>& groups);
    void drawParticles(const glm::mat4& viewProjection, const glm::vec3& right,
                       const glm::vec3& up);

    unsigned meshProgram_ = 0, particleProgram_ = 0;
    unsigned instanceBuffer_ = 0, particleBuffer_ = 0, quadBuffer_ = 0, particleVao_ = 0;
    std::map<int, GpuMesh> meshes_;  // by shape, capsules by shape and proportion
    struct SceneMesh {
        std::weak_ptr<const Mesh> source;  // expired: nobody shows it any more
        GpuMesh gpu;
    };
    std::map<const Mesh*, SceneMesh> sceneMeshes_;
    std::vector<MeshInstance> uploadScratch_;

    // This frame's drawables, gathered once and drawn for every camera.
    std::map<const GpuMesh*, std::vector<MeshInstance>> opaque_, transparent_;
    std::vector<ParticleInstance> particles_;
    struct CameraView {
        float depth;
        glm::mat4 view, projection;
        glm::vec3 position, right, up;
        bool clearWithSky;
    };
    std::vector<CameraView> cameras_;
    const RenderSettings* settings_ = nullptr;
    glm::ivec2 size_{1};
    ScreenVeil veil_;
    bool uploaded_ = false;
    Stats stats_;

    struct Uniforms {
        int viewProjection, cameraPosition, lightDirection, lightColor, ambient, fogColor, fog,
            veil;
    } mesh_{}, particle_{};
    int particleRight_ = -1, particleUp_ = -1;
};

}  // namespace platform::backend
