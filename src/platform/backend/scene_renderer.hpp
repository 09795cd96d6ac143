#pragma once
// Draws the 3D part of a frame with OpenGL 3.3 core (or ES 3.0): every enabled camera of the
// open scene and of the kept-alive objects in order of depth, the mesh primitives with their
// colours, one directional light with ambient and linear fog, and the particle systems as quads
// facing the camera. Shaders stay in the subset GLSL ES 3.00 also accepts.
//
// Needs a current GL context for its whole life. GL names are plain unsigned ints here so this
// header stays free of GL.

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <vector>

#include "platform/render/primitive_mesh.hpp"

namespace platform {
class Engine;
class RenderSettings;
}  // namespace platform

namespace platform::backend {

class SceneRenderer {
  public:
    /// Compiles the shaders and uploads the primitive meshes; throws std::runtime_error when the
    /// driver refuses a shader.
    explicit SceneRenderer(bool openGlEs);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Draws into the bound framebuffer of `size` pixels. Without any enabled camera the frame is
    /// cleared to the scene's sky, so the widgets still have a background.
    void draw(Engine& engine, glm::ivec2 size);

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
    Stats stats_;

    struct Uniforms {
        int viewProjection, cameraPosition, lightDirection, lightColor, ambient, fogColor, fog;
    } mesh_{}, particle_{};
    int particleRight_ = -1, particleUp_ = -1;
};

}  // namespace platform::backend
