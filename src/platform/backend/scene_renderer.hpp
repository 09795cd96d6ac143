#pragma once
// Draws the 3D part of a frame with OpenGL 3.3 core (or ES 3.0): every enabled camera of the
// open scene and of the kept-alive objects in order of depth. For each: the sun's shadow map
// over the part of the view nearest the camera, the meshes (instanced, lit in linear light with
// smooth normals, textured by surface, shadowed, fogged), the distant backdrop hazed into the
// fog, the sky (gradient, sun, clouds) wherever nothing was drawn, the see-through meshes and
// the particles. It draws into a framebuffer of its own, whose picture reaches the window's
// through the edge smoothing pass (or a multisample resolve, when asked for samples). Shaders
// stay in the subset GLSL ES 3.00 also accepts (scene_shaders.hpp).
//
// A frame comes in two halves: prepare() gathers what to draw (a DrawList, at the engine's draw
// step, while the scene is as the frame left it) and uploads what is drawn for the first time,
// submit() hands it to GL later, once the window knows the frame differs from the one on screen
// (record() writes what it would draw, for that comparison).
//
// Needs a current GL context for its whole life. GL names are plain unsigned ints here so this
// header stays free of GL.

#include <glm/glm.hpp>

#include <array>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/backend/screen_triangle.hpp"
#include "platform/backend/screen_veil.hpp"
#include "platform/backend/view_volume.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/primitive_mesh.hpp"

namespace platform {
class Engine;
class FrameRecord;
}  // namespace platform

namespace platform::backend {

class EdgeSmoothing;
class FrameTarget;
class PictureScaler;
class ShadowMap;
class SurfaceAtlas;

struct RendererOptions {
    // Samples per pixel, 1 for none. A software rasteriser multisamples at 4 whatever is asked
    // for, at three to four times the cost of the whole frame without: one sample and the edge
    // smoothing pass look the same to a player for a fraction of that.
    int samples = 1;
    bool smoothEdges = true;   // with one sample a pixel: the edge smoothing pass
    int shadowMapSize = 1024;  // texels a side; 0 draws without shadows
    /// The share of the window's width and height the 3D is drawn at (kMinRenderScale to 1),
    /// then scaled up; with samples, always 1.
    float renderScale = 1.0f;
    bool operator==(const RendererOptions&) const = default;
};
inline constexpr float kMinRenderScale = 0.5f;

class SceneRenderer {
  public:
    /// Compiles the shaders and uploads the primitive meshes; throws std::runtime_error when the
    /// driver refuses a shader.
    explicit SceneRenderer(bool openGlEs, RendererOptions options = {});
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Draws a sample frame (DrawList::sample) for a window of `size` pixels and throws it away:
    /// a software rasteriser compiles each shader variant the first time a draw needs it, which
    /// a player would see as a stall at the first riding frame. It draws into the window's back
    /// buffer only, never swapped: the picture on screen stays. The next frame gathers afresh.
    void warmUp(glm::ivec2 size);
    /// What the next frames draw; the shadow map and the framebuffer are made anew for them.
    void setOptions(const RendererOptions& options);
    const RendererOptions& options() const { return options_; }
    /// The share of the window's width and height the 3D is drawn at.
    float drawScale() const;

    /// Gathers the frame for a framebuffer of `size` pixels, under `veil` (a veil that hides the
    /// scene gathers nothing). May upload meshes and surface pictures drawn for the first time.
    void prepare(Engine& engine, glm::ivec2 size, const ScreenVeil& veil = {});
    /// What the prepared frame would put on screen.
    void record(FrameRecord& out) const;
    /// Draws the prepared frame into the window's framebuffer, which is left bound. Without any
    /// enabled camera the frame is cleared to the scene's sky colour, so the widgets still have
    /// a background.
    void submit();
    /// Prepares and submits at once.
    void draw(Engine& engine, glm::ivec2 size) {
        prepare(engine, size);
        submit();
    }
    /// True once after something went to the GPU anew (a mesh, a picture; its name may be an
    /// old one's).
    bool takeUploaded() { return std::exchange(uploaded_, false); }

    struct Stats {
        int cameras = 0;
        int meshes = 0;
        int particles = 0;
        int drawCalls = 0;
        int shadowDrawCalls = 0;
    };
    /// What the last submit() drew.
    const Stats& stats() const { return stats_; }

  private:
    /// Where a program's look and camera uniforms are.
    struct Uniforms {
        int viewProjection, cameraPosition, lightDirection, lightColor, ambient, fogColor, fog,
            veil;
    };
    /// The mesh shader built for one kind of drawing: what a kind leaves out costs nothing, and
    /// a software rasteriser pays for every line of a shader in every pixel, branch or not.
    enum Shading : std::size_t {
        kPictured,  // surface pictures, highlights, the sun's shadow
        kPlain,     // the vertices' and instances' colours only, shadowed
        kFar,       // the backdrop: no pictures, no shadow, hazed by a set amount
        kShadings
    };
    struct MeshProgram {
        unsigned id = 0;
        Uniforms look{};
        int shadowMatrix = -1, shadow = -1, meshUv = -1, haze = -1;
    };
    /// A run of a mesh's triangles and what bounds them: a level's ground or the backdrop's
    /// ring is mostly out of view, and what is out of view need not be sent.
    struct Chunk {
        int firstIndex = 0, indexCount = 0;
        Sphere bounds;  // in the mesh's own frame
    };
    struct GpuMesh {
        unsigned vao = 0, vertexBuffer = 0, indexBuffer = 0;
        int indexCount = 0;
        bool ownUv = false;         // the mesh brings texture coordinates of its own
        bool ownSurfaces = false;   // some of its vertices name a surface with a picture
        Sphere bounds;              // in the mesh's own frame
        std::vector<Chunk> chunks;  // for a large mesh, its triangles in runs, in their order
    };
    /// A gathered group with the GPU copy of its mesh, and where its instances sit in the
    /// instance buffer.
    struct GpuGroup {
        const GpuMesh* mesh;
        const DrawGroup* group;
        bool pictured;  // a surface picture shows on it this frame
        std::size_t first = 0;
    };
    using GpuGroups = std::vector<GpuGroup>;

    /// The instance, particle and sky buffers and their vertex arrays.
    void makeBuffers();
    /// The shadow map and the framebuffer the options ask for.
    void makeTargets();
    /// The 3D's size for a window of `window` pixels.
    glm::ivec2 drawSizeFor(glm::ivec2 window) const;
    GpuMesh upload(const Mesh& data);
    /// The mesh for a shape; capsules come in a few proportions so their ends stay round.
    const GpuMesh& meshFor(Primitive shape, float capsuleRatio);
    /// The uploaded copy of a scene's own mesh (uploaded the first time it is drawn).
    const GpuMesh& meshFor(const SharedMesh& mesh);
    /// Frees the uploaded copies of meshes that no renderer holds any more.
    void dropUnusedMeshes();
    static void release(GpuMesh& mesh);
    /// Finds (uploading where new) the GPU copies of the gathered groups' meshes and surfaces.
    void resolveGroups();
    void needSurfacesOf(const Mesh& mesh);
    void uploadInstances();
    void bindInstances(const GpuMesh& mesh, std::size_t first);
    /// The groups with an instance in `volume` (the others would draw nothing on screen).
    void drawGroups(const GpuGroups& groups, bool shadowPass, const ViewVolume& volume);
    /// One copy of `mesh`, where `model` puts it, with its instance attributes bound: of a
    /// chunked mesh, only the runs of chunks `volume` sees. Returns the draw calls made.
    static int drawSeenChunks(const GpuMesh& mesh, const glm::mat4& model,
                              const ViewVolume& volume);
    void drawShadows(const CameraView& view);
    void drawBackdrop(const CameraView& view, const ViewVolume& volume);
    void drawSky(const CameraView& view);
    void drawParticles(const glm::mat4& viewProjection, const glm::vec3& right,
                       const glm::vec3& up);
    void buildMeshPrograms(bool openGlEs);
    void setLookUniforms();
    void drawCamera(const CameraView& view);
    const Look& look() const { return list_.look(); }

    RendererOptions options_;
    unsigned shadowProgram_ = 0, skyProgram_ = 0, particleProgram_ = 0;
    unsigned instanceBuffer_ = 0, particleBuffer_ = 0, quadBuffer_ = 0, particleVao_ = 0,
             backdropBuffer_ = 0;
    ScreenTriangle skyTriangle_;
    std::unique_ptr<SurfaceAtlas> atlas_;
    std::unique_ptr<EdgeSmoothing> smoothing_;  // made once: the options may switch it on
    std::unique_ptr<PictureScaler> scaler_;
    std::unique_ptr<ShadowMap> shadowMap_;
    std::unique_ptr<FrameTarget> target_;
    std::map<int, GpuMesh> meshes_;  // by shape, capsules by shape and proportion
    struct SceneMesh {
        std::weak_ptr<const Mesh> source;  // expired: nobody shows it any more
        GpuMesh gpu;
    };
    std::map<const Mesh*, SceneMesh> sceneMeshes_;
    std::map<Backdrop, std::array<GpuMesh, 2>> backdrops_;
    std::vector<MeshInstance> uploadScratch_;

    // This frame's drawables, gathered once and drawn for every camera.
    DrawList list_;
    GpuGroups opaque_, transparent_;
    glm::ivec2 size_{1};      // the window's framebuffer
    glm::ivec2 drawSize_{1};  // the 3D's, at the render scale
    ScreenVeil veil_;
    bool uploaded_ = false;
    Stats stats_;

    Uniforms particle_{}, sky_{};
    std::array<MeshProgram, kShadings> meshPrograms_{};
    int shadowViewProjection_ = -1;
    int skyInverse_ = -1, skyHorizon_ = -1, skyTop_ = -1, skyGround_ = -1, skyCover_ = -1;
    int particleRight_ = -1, particleUp_ = -1;
    glm::mat4 shadowToMap_{1.0f};
    float shadowBias_ = 0.0f;
    bool shadowsOn_ = false;
};

}  // namespace platform::backend
