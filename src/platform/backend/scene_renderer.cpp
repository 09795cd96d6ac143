/*
 * Draws the scene with OpenGL in two steps that share list_, the mesh caches and the atlas.
 * prepare() gathers the draw list, uploads what the GPU lacks and pairs each group with its mesh;
 * submit() then fills the instance buffer, sets the uniforms common to the frame and draws the
 * cameras in order into target_, which is resolved to the window at the end. The groups hold
 * pointers into list_ and the caches, so neither may change between the two steps. A GL context
 * must be current from construction to destruction.
 */
#include "platform/backend/scene_renderer.hpp"

// Sections: uploading meshes · gathering the frame · the record · drawing (shadows, meshes,
// backdrop, sky, particles) · the frame as a whole.

#include "platform/backend/gl.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>

#include "platform/backend/edge_smoothing.hpp"
#include "platform/backend/frame_target.hpp"
#include "platform/backend/gl_program.hpp"
#include "platform/backend/picture_scaler.hpp"
#include "platform/backend/scene_shaders.hpp"
#include "platform/backend/shadow_map.hpp"
#include "platform/backend/surface_atlas.hpp"
#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/backdrop_mesh.hpp"
#include "platform/render/frame_record.hpp"
#include "platform/render/surface_texture.hpp"

namespace platform::backend {

namespace {

namespace sh = shaders;

/// A vertex as the GPU reads it: the mesh's own colour and surface flattened to floats (a
/// surface of -1 takes the renderer's).
struct GpuVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::vec3 color;
    float surface;
};
// upload() copies these structs to the GPU as raw bytes: 3 + 3 + 2 + 3 + 1 floats make 12, or 48
// bytes a vertex.
static_assert(sizeof(GpuVertex) == sizeof(float) * 12, "no padding");

// GL takes an offset into the bound buffer in the form of a pointer; nothing is read through it on
// this side.
const void* byteOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Meshes of more than four chunks' worth of triangles are cut into chunks of this many.
constexpr std::size_t kChunkTriangles = 64;

// Texture units.
constexpr int kSurfaceUnit = 0, kShadowUnit = 1, kCloudUnit = 2;

// The backdrop's rings: how far out (a share of the camera's reach) and how hazed.
constexpr float kBackdropReach = 0.8f;
constexpr float kNearRingShare = 0.55f;
constexpr float kNearHaze = 0.35f, kFarHaze = 0.6f;

// Points the bound vertex array's per-instance attributes at the buffer bound to GL_ARRAY_BUFFER,
// starting at byte `base`. An instance is 30 floats (120 bytes): the model matrix at 0, the normal
// matrix's three columns at 64, 76 and 88, the colour at 100 and the surface at 116. MeshInstance
// must keep exactly this layout. Moving the pointers is how a group picks its first instance, as
// the draw calls used here take no base instance.
void pointInstances(std::size_t base) {
    constexpr auto stride = static_cast<GLsizei>(sizeof(float) * 30);
    for (GLuint col = 0; col < 4; ++col)
        glVertexAttribPointer(sh::kModel0 + col, 4, GL_FLOAT, GL_FALSE, stride,
                              byteOffset(base + col * sizeof(glm::vec4)));
    for (GLuint col = 0; col < 3; ++col)
        glVertexAttribPointer(sh::kNormal0 + col, 3, GL_FLOAT, GL_FALSE, stride,
                              byteOffset(base + 16 * sizeof(float) + col * sizeof(glm::vec3)));
    glVertexAttribPointer(sh::kColor, 4, GL_FLOAT, GL_FALSE, stride,
                          byteOffset(base + 25 * sizeof(float)));
    glVertexAttribPointer(sh::kSurface, 1, GL_FLOAT, GL_FALSE, stride,
                          byteOffset(base + 29 * sizeof(float)));
}

}  // namespace

// --- uploading meshes ---------------------------------------------------------------------------

SceneRenderer::SceneRenderer(bool openGlEs, RendererOptions options) : options_(options) {
    buildMeshPrograms(openGlEs);
    shadowProgram_ = linkProgram(openGlEs, {sh::kShadowVertex}, {sh::kShadowFragment});
    skyProgram_ = linkProgram(openGlEs, {sh::kSkyVertex}, {sh::kCommon, sh::kSkyFragment});
    particleProgram_ =
        linkProgram(openGlEs, {sh::kParticleVertex}, {sh::kCommon, sh::kParticleFragment});
    // Filled by position, so the order must match the members of Uniforms. A name the program does
    // not use gives location -1, which glUniform calls ignore; that lets setLookUniforms() treat
    // the sky, particle and mesh programs alike.
    auto uniforms = [](GLuint p) {
        return Uniforms{glGetUniformLocation(p, "uViewProjection"),
                        glGetUniformLocation(p, "uCameraPosition"),
                        glGetUniformLocation(p, "uLightDirection"),
                        glGetUniformLocation(p, "uLightColor"),
                        glGetUniformLocation(p, "uAmbient"),
                        glGetUniformLocation(p, "uFogColor"),
                        glGetUniformLocation(p, "uFog"),
                        glGetUniformLocation(p, "uVeil")};
    };
    particle_ = uniforms(particleProgram_);
    sky_ = uniforms(skyProgram_);
    shadowViewProjection_ = glGetUniformLocation(shadowProgram_, "uViewProjection");
    skyInverse_ = glGetUniformLocation(skyProgram_, "uInverseViewProjection");
    skyHorizon_ = glGetUniformLocation(skyProgram_, "uSkyHorizon");
    skyTop_ = glGetUniformLocation(skyProgram_, "uSkyTop");
    skyGround_ = glGetUniformLocation(skyProgram_, "uGround");
    skyCover_ = glGetUniformLocation(skyProgram_, "uCloudCover");
    particleRight_ = glGetUniformLocation(particleProgram_, "uRight");
    particleUp_ = glGetUniformLocation(particleProgram_, "uUp");

    glUseProgram(skyProgram_);
    glUniform1i(glGetUniformLocation(skyProgram_, "uClouds"), kCloudUnit);
    glUseProgram(0);
    makeBuffers();
    // A shape missing from this list would be taken for a capsule by meshFor(), which builds one
    // on any cache miss.
    for (Primitive p : {Primitive::Box, Primitive::Sphere, Primitive::Cylinder, Primitive::Wedge})
        meshes_[primitiveMeshKey(p, 1.0f)] = upload(primitiveMesh(p));
    atlas_ = std::make_unique<SurfaceAtlas>();
    smoothing_ = std::make_unique<EdgeSmoothing>(openGlEs);
    scaler_ = std::make_unique<PictureScaler>(openGlEs);
    // Comes last because the frame target is handed the smoothing and scaler made just above.
    makeTargets();
}

void SceneRenderer::makeTargets() {
    // The old map goes before a new one is made, and a size of 0 leaves none. A map that turns out
    // unusable is dropped too; drawShadows() then returns early and the scene is drawn unshadowed.
    shadowMap_.reset();
    if (options_.shadowMapSize > 0) {
        shadowMap_ = std::make_unique<ShadowMap>(options_.shadowMapSize);
        if (!shadowMap_->usable()) shadowMap_.reset();
    }
    // A sample count of 0 or less counts as 1. Edge smoothing is passed on just for single-sampled
    // targets: with 4 samples the target gets a null pointer even if smoothEdges is set.
    const int samples = std::max(1, options_.samples);
    target_ = std::make_unique<FrameTarget>(
        samples, samples == 1 && options_.smoothEdges ? smoothing_.get() : nullptr, *scaler_);
}

void SceneRenderer::setOptions(const RendererOptions& options) {
    // Compared before options_ is overwritten. A new render scale alone needs no new targets,
    // because prepare() works out the draw size each time and the target is bound with it.
    const bool targets = options.samples != options_.samples ||
                         options.smoothEdges != options_.smoothEdges ||
                         options.shadowMapSize != options_.shadowMapSize;
    options_ = options;
    if (targets) makeTargets();
}

void SceneRenderer::buildMeshPrograms(bool openGlEs) {
    // Indexed by Shading, so the order must follow its values: surfaces with sun shadow, sun
    // shadow alone, then the far variant the backdrop uses. Each define goes in front of the
    // shader text it switches.
    const std::array<const char*, kShadings> features{"#define SURFACES\n#define SUN_SHADOW\n",
                                                      "#define SUN_SHADOW\n", "#define FAR\n"};
    std::array<glm::vec4, sh::kSurfaceCount> finishes{};
    for (int s = 0; s < sh::kSurfaceCount; ++s) {
        const SurfaceFinish f = surfaceFinish(static_cast<Surface>(s));
        // The tile size is stored as its reciprocal: 2 metres per tile becomes 0.5 tiles per
        // metre. A finish must therefore not have a tile size of 0.
        finishes[static_cast<std::size_t>(s)] = {1.0f / f.metresPerTile, f.specular, f.shininess,
                                                 0.0f};
    }
    for (std::size_t i = 0; i < kShadings; ++i) {
        MeshProgram& m = meshPrograms_[i];
        m.id = linkProgram(openGlEs, {features[i], sh::kMeshVertex},
                           {features[i], sh::kCommon, sh::kMeshFragment});
        auto at = [&](const char* name) { return glGetUniformLocation(m.id, name); };
        m.look = {at("uViewProjection"),
                  at("uCameraPosition"),
                  at("uLightDirection"),
                  at("uLightColor"),
                  at("uAmbient"),
                  at("uFogColor"),
                  at("uFog"),
                  at("uVeil")};
        m.shadowMatrix = at("uShadowMatrix");
        m.shadow = at("uShadow");
        m.meshUv = at("uMeshUv");
        m.haze = at("uHaze");
        // The samplers' units and the surfaces' finishes never change.
        glUseProgram(m.id);
        glUniform1i(at("uSurfaces"), kSurfaceUnit);
        glUniform1i(at("uShadowMap"), kShadowUnit);
        glUniform4fv(at("uFinish"), sh::kSurfaceCount, glm::value_ptr(finishes[0]));
    }
    glUseProgram(0);
}

void SceneRenderer::makeBuffers() {
    glGenBuffers(1, &instanceBuffer_);
    glGenBuffers(1, &backdropBuffer_);
    glGenBuffers(1, &particleBuffer_);
    glGenBuffers(1, &quadBuffer_);
    glGenVertexArrays(1, &particleVao_);
    // Four corners of a unit square centred on the origin, in zigzag order so that a triangle
    // strip makes two triangles of them.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // Attributes 1 and 2 advance once per particle instead of once per corner. Their pointers are
    // set in drawParticles(), after the particle buffer is filled.
    glVertexAttribDivisor(1, 1);
    glVertexAttribDivisor(2, 1);
}

// Frees the GL objects held as bare names. Members such as scaler_ delete theirs after this body
// has run, so the context must stay current until the whole object is gone.
SceneRenderer::~SceneRenderer() {
    for (auto& [key, m] : meshes_) release(m);
    for (auto& [key, m] : sceneMeshes_) release(m.gpu);
    for (auto& [kind, rings] : backdrops_)
        for (GpuMesh& m : rings) release(m);
    glDeleteVertexArrays(1, &particleVao_);
    for (GLuint* b : {&instanceBuffer_, &particleBuffer_, &quadBuffer_, &backdropBuffer_})
        glDeleteBuffers(1, b);
    for (GLuint p : {shadowProgram_, skyProgram_, particleProgram_}) glDeleteProgram(p);
    for (const MeshProgram& m : meshPrograms_) glDeleteProgram(m.id);
}

void SceneRenderer::release(GpuMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteBuffers(1, &mesh.indexBuffer);
    // Zeroes the names, so releasing the same mesh again does nothing: GL ignores the name 0 in
    // its delete calls.
    mesh = {};
}

// Builds the GPU copy of a mesh: bounds for culling, chunks for large meshes, flattened vertices
// and a vertex array that records the layout. The per-instance attributes are switched on here but
// not pointed anywhere; pointInstances() must do that before a draw.
SceneRenderer::GpuMesh SceneRenderer::upload(const Mesh& data) {
    GpuMesh m;
    m.indexCount = static_cast<int>(data.indices.size());
    m.bounds = boundsOf(data);
    const std::size_t triangles = data.indices.size() / 3;
    // With 300 triangles the cut gives four chunks of 64 and one of 44, the last starting at index
    // 768 with 132 indices. At 256 triangles or fewer the list stays empty and the mesh is drawn
    // whole.
    if (triangles > kChunkTriangles * 4)
        for (std::size_t first = 0; first < triangles; first += kChunkTriangles) {
            const std::size_t count = std::min(kChunkTriangles, triangles - first);
            m.chunks.push_back({static_cast<int>(first * 3), static_cast<int>(count * 3),
                                boundsOfTriangles(data, first, count)});
        }
    std::vector<GpuVertex> vertices;
    vertices.reserve(data.vertices.size());
    for (const MeshVertex& v : data.vertices) {
        vertices.push_back({v.position, v.normal, v.uv, v.color,
                            v.surface ? static_cast<float>(*v.surface) : -1.0f});
        // A mesh whose coordinates are all zero counts as having none of its own. Likewise a mesh
        // that names no surface but Plain does not by itself ask for the program that reads
        // surface pictures.
        if (v.uv != glm::vec2(0.0f)) m.ownUv = true;
        if (v.surface && *v.surface != Surface::Plain) m.ownSurfaces = true;
    }
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vertexBuffer);
    glGenBuffers(1, &m.indexBuffer);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound first; later draws then find the
    // indices through the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    constexpr auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
    const struct {
        GLuint location;
        GLint size;
        std::size_t offset;
    } attributes[] = {{sh::kPosition, 3, offsetof(GpuVertex, position)},
                      {sh::kNormal, 3, offsetof(GpuVertex, normal)},
                      {sh::kUv, 2, offsetof(GpuVertex, uv)},
                      {sh::kVertexColor, 3, offsetof(GpuVertex, color)},
                      {sh::kVertexSurface, 1, offsetof(GpuVertex, surface)}};
    for (const auto& a : attributes) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, stride, byteOffset(a.offset));
    }
    // Relies on the instance attributes having consecutive locations from kModel0 to kSurface. A
    // divisor of 1 moves them on once per instance.
    for (GLuint a = sh::kModel0; a <= sh::kSurface; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    // Unbound so that a later index buffer binding cannot replace the one this mesh recorded.
    glBindVertexArray(0);
    return m;
}

const SceneRenderer::GpuMesh& SceneRenderer::meshFor(Primitive shape, float capsuleRatio) {
    // Every shape but the capsule is uploaded with the renderer; capsules as they come.
    const int key = primitiveMeshKey(shape, capsuleRatio);
    // resolveGroups() keeps the address of the returned mesh while further meshes are added, so
    // the map must be of a kind that leaves its elements in place as it grows.
    auto it = meshes_.find(key);
    if (it != meshes_.end()) return it->second;
    uploaded_ = true;
    return meshes_[key] = upload(capsuleMesh(capsuleRatio));
}

const SceneRenderer::GpuMesh& SceneRenderer::meshFor(const SharedMesh& mesh) {
    auto it = sceneMeshes_.find(mesh.get());
    // A new mesh may sit where a freed one was: the weak pointer tells them apart.
    if (it != sceneMeshes_.end() && it->second.source.lock() == mesh) return it->second.gpu;
    // The stale entry's GL objects are freed before the entry is reused; overwriting their names
    // would leak them.
    if (it != sceneMeshes_.end()) release(it->second.gpu);
    SceneMesh& entry = sceneMeshes_[mesh.get()];
    // Held weakly, so the cache does not keep a mesh alive and dropUnusedMeshes() can tell when
    // its last owner has let go.
    entry.source = mesh;
    entry.gpu = upload(*mesh);
    needSurfacesOf(*mesh);
    uploaded_ = true;
    return entry.gpu;
}

void SceneRenderer::needSurfacesOf(const Mesh& mesh) {
    // Collected in a set first, so the atlas is asked once per surface and not once per vertex.
    std::set<Surface> own;
    for (const MeshVertex& v : mesh.vertices)
        if (v.surface) own.insert(*v.surface);
    for (Surface s : own)
        if (atlas_->need(s)) uploaded_ = true;
}

void SceneRenderer::dropUnusedMeshes() {
    // erase() gives the next position, so the iterator is advanced by hand only when nothing was
    // removed. Groups resolved earlier may point at meshes freed here, so resolveGroups() has to
    // run again before anything is drawn.
    for (auto it = sceneMeshes_.begin(); it != sceneMeshes_.end();) {
        if (it->second.source.expired()) {
            release(it->second.gpu);
            it = sceneMeshes_.erase(it);
        } else {
            ++it;
        }
    }
}

// --- gathering the frame -------------------------------------------------------------------------

void SceneRenderer::resolveGroups() {
    // Rebuilds both group lists from the draw list, uploading meshes on the way. The entries point
    // into list_ and the mesh caches and own nothing; uploadInstances() fills in where their
    // instances start.
    for (auto [groups, gathered] :
         {std::pair{&opaque_, &list_.opaque()}, std::pair{&transparent_, &list_.transparent()}}) {
        groups->clear();
        for (const DrawGroup& g : *gathered) {
            const GpuMesh& mesh = g.mesh ? meshFor(g.mesh) : meshFor(g.shape, g.capsuleRatio);
            groups->push_back({&mesh, &g, g.pictured || mesh.ownSurfaces});
        }
    }
    // Bit s stands for the surface with value s: a mask of binary 101 asks the atlas for surfaces
    // 0 and 2. The loop ends as soon as no higher bit is left.
    for (std::uint32_t bits = list_.surfaces(), s = 0; bits; bits >>= 1, ++s)
        if ((bits & 1u) && atlas_->need(static_cast<Surface>(s))) uploaded_ = true;
}

// Gets a frame ready without drawing the scene. The order matters: gathering decides which meshes
// are still owned, unused ones are dropped next, and then the groups are resolved against what
// remains. The atlas finishes its uploads last, once the surfaces and clouds have been asked for.
void SceneRenderer::prepare(Engine& engine, glm::ivec2 size, const ScreenVeil& veil) {
    // A window of 0 by 0 becomes 1 by 1, so later steps have no zero size to divide by.
    size_ = glm::max(size, glm::ivec2(1));
    drawSize_ = drawSizeFor(size_);
    veil_ = veil;
    if (veil_.hidesScene())
        list_.clear();  // nothing of the scene shows: nothing to gather
    else
        list_.gather(engine.scenes(), size_);
    // After the gather, which let go of last frame's meshes.
    dropUnusedMeshes();
    resolveGroups();
    if (!list_.cameras().empty() && look().cloudCover > 0.0f && atlas_->needClouds())
        uploaded_ = true;
    atlas_->finishUploads();
}

void SceneRenderer::warmUp(glm::ivec2 size) {
    // What it uploads (a picture, the clouds, a backdrop) is new: no picture on screen used it.
    const bool uploaded = uploaded_;
    // Runs a sample draw list through the same path as a real frame, so that the driver meets the
    // programs and their state before play starts. Capsules, backdrops and atlas pictures uploaded
    // on the way stay cached.
    size_ = glm::max(size, glm::ivec2(1));
    drawSize_ = drawSizeFor(size_);
    veil_ = {};
    list_ = DrawList::sample(size_);
    resolveGroups();
    if (atlas_->needClouds()) uploaded_ = true;
    atlas_->finishUploads();
    submit();
    glFinish();  // the compiling happens here, while the splash is on screen
    // The sample is thrown away together with the groups that point into it; otherwise they would
    // be left dangling. Putting uploaded_ back hides these uploads from whoever reads the flag.
    list_.clear();
    opaque_.clear();
    transparent_.clear();
    uploaded_ = uploaded;
}

// --- the record ----------------------------------------------------------------------------------

float SceneRenderer::drawScale() const {
    // Multisampled pictures resolve at their own size: they are drawn at the window's.
    if (options_.samples > 1) return 1.0f;
    // A scale above 1 counts as 1, so the scene is never drawn larger than the window.
    return std::clamp(options_.renderScale, kMinRenderScale, 1.0f);
}

glm::ivec2 SceneRenderer::drawSizeFor(glm::ivec2 window) const {
    // Rounded per axis: a 1281 by 721 window at a scale of 0.75 gives 961 by 541. Neither side
    // falls below one pixel.
    return glm::max(glm::ivec2(glm::round(glm::vec2(window) * drawScale())), glm::ivec2(1));
}

void SceneRenderer::record(FrameRecord& out) const {
    out.add(size_);
    out.add(drawSize_);
    out.add(veil_.keep);
    out.add(veil_.add);
    // submit() then fills the window with veil_.add alone, so the sizes and the veil already
    // describe the picture.
    if (veil_.hidesScene()) return;
    list_.record(out);
}

// --- drawing -------------------------------------------------------------------------------------

void SceneRenderer::uploadInstances() {
    // Lays the instances of both lists end to end in one buffer, opaque groups first, and notes
    // where each group begins: groups of 3, 2 and 4 instances start at 0, 3 and 5. clear() keeps
    // the vector's capacity for the next frame. With no instances the buffer is left as it was,
    // and drawGroups() skips empty groups.
    uploadScratch_.clear();
    for (GpuGroups* groups : {&opaque_, &transparent_})
        for (GpuGroup& g : *groups) {
            g.first = uploadScratch_.size();
            uploadScratch_.insert(uploadScratch_.end(), g.group->instances.begin(),
                                  g.group->instances.end());
        }
    if (uploadScratch_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(uploadScratch_.size() * sizeof(MeshInstance)),
                 uploadScratch_.data(), GL_STREAM_DRAW);
}

void SceneRenderer::bindInstances(const GpuMesh& mesh, std::size_t first) {
    // Vertex array first, buffer second, pointers last: the pointer calls write into the bound
    // vertex array and remember the buffer bound at that moment.
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    pointInstances(first * sizeof(MeshInstance));
}

// Draws the groups that reach into `volume`, for the camera or for the sun's map. In the shadow
// pass the caller's program stays in use and groups that cast no shadow are left out.
void SceneRenderer::drawGroups(const GpuGroups& groups, bool shadowPass, const ViewVolume& volume) {
    Shading inUse = kShadings;  // whatever program was in use before, the first group sets its own
    for (const GpuGroup& g : groups) {
        const DrawGroup& group = *g.group;
        if (group.instances.empty() || (shadowPass && !group.castsShadow)) continue;
        const GpuMesh& mesh = *g.mesh;
        // Culling is by group: one instance touching the volume is enough for all of the group's
        // instances to be drawn.
        const bool seen =
            std::any_of(group.instances.begin(), group.instances.end(), [&](const MeshInstance& i) {
                return volume.touches(transformed(i.model, mesh.bounds));
            });
        if (!seen) continue;
        bindInstances(mesh, g.first);
        if (!shadowPass) {
            const Shading shading = g.pictured ? kPictured : kPlain;
            if (shading != inUse) glUseProgram(meshPrograms_[shading].id);
            inUse = shading;
            // Set for each group, since it depends on the mesh and the program keeps the last
            // value. It has to follow glUseProgram(), because glUniform writes to the program in
            // use.
            glUniform1f(meshPrograms_[shading].meshUv, mesh.ownUv ? 1.0f : 0.0f);
        }
        int draws = 1;
        // Chunks are tested against one model matrix, so they help a lone instance; several
        // instances are drawn whole in a single call.
        if (group.instances.size() == 1 && !mesh.chunks.empty())
            draws = drawSeenChunks(mesh, group.instances.front().model, volume);
        else
            glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(group.instances.size()));
        (shadowPass ? stats_.shadowDrawCalls : stats_.drawCalls) += draws;
    }
}

// Draws one instance of a chunked mesh, joining neighbouring visible chunks into one call, and
// returns the number of calls. With chunks 0, 1 and 3 visible it makes two: 384 indices from 0,
// then 192 from 576. This relies on chunks lying back to back in the index buffer, as upload()
// cuts them. The caller has bound the vertex array and pointed its instance attributes. A mesh
// without chunks draws nothing here, which is why drawGroups() tests for them first.
int SceneRenderer::drawSeenChunks(const GpuMesh& mesh, const glm::mat4& model,
                                  const ViewVolume& volume) {
    int draws = 0;
    int first = 0, count = 0;  // the run of seen chunks so far
    const auto drawRun = [&] {
        if (count == 0) return;
        glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                                byteOffset(static_cast<std::size_t>(first) * sizeof(std::uint32_t)),
                                1);
        ++draws;
        count = 0;
    };
    for (const Chunk& c : mesh.chunks) {
        if (!volume.touches(transformed(model, c.bounds))) {
            drawRun();
            continue;
        }
        if (count == 0) first = c.firstIndex;
        count += c.indexCount;
    }
    // A run that reaches the last chunk has no hidden chunk after it to end it, so it is drawn
    // here.
    drawRun();
    return draws;
}

void SceneRenderer::drawShadows(const CameraView& view) {
    // Off until the map is complete, so an early return leaves this camera unshadowed.
    shadowsOn_ = false;
    if (!shadowMap_ || look().shadowDistance <= 0.0f) return;
    // Keeps the slice at least 0.1 deep: a near clip of 0.3 with a shadow distance of 0.2 gives a
    // range of 0.4.
    const float range = std::max(look().shadowDistance, view.nearClip + 0.1f);
    const auto [centre, radius] =
        viewSlice(view.position, view.forward, view.fieldOfView, view.aspect, view.nearClip, range);
    // The sun's view is fitted around the sphere that holds the camera's slice, so the map's
    // texels go to what this camera can see up to the range.
    const ShadowView sun = fitShadow(look().lightDirection, centre, radius, shadowMap_->size());
    shadowMap_->beginDrawing();
    glUseProgram(shadowProgram_);
    glUniformMatrix4fv(shadowViewProjection_, 1, GL_FALSE, glm::value_ptr(sun.viewProjection));
    // The sides turned to the sun alone: a closed shape's far side lies behind its sun side,
    // and the open sheets (the ground's top) face up into the sun. Both sides doubled the
    // triangles the pass sends for the same map.
    glFrontFace(kSunFacingCounterClockwise ? GL_CCW : GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths away from the sun, more so on steep faces, to keep lit surfaces
    // from shadowing themselves.
    glPolygonOffset(1.1f, 2.0f);
    // Transparent groups are not passed in, so they cast no shadow.
    drawGroups(opaque_, true, ViewVolume(sun.viewProjection));
    glDisable(GL_POLYGON_OFFSET_FILL);
    glFrontFace(GL_CW);  // the camera's view, as submit() set it
    shadowToMap_ = sun.toMap;
    // The bias follows the map's resolution: at 0.002 of depth per texel it is 0.003. drawCamera()
    // hands it to the mesh programs with the matrix.
    shadowBias_ = sun.depthPerTexel * 1.5f;
    shadowsOn_ = true;
}

void SceneRenderer::drawBackdrop(const CameraView& view, const ViewVolume& volume) {
    if (look().backdrop == Backdrop::None) return;
    // A backdrop's two rings are uploaded the first time its kind is drawn and kept until the
    // renderer goes.
    auto it = backdrops_.find(look().backdrop);
    if (it == backdrops_.end()) {
        const std::array<Mesh, 2> rings = backdropMeshes(look().backdrop);
        it = backdrops_
                 .emplace(look().backdrop,
                          std::array<GpuMesh, 2>{upload(rings[0]), upload(rings[1])})
                 .first;
        uploaded_ = true;
    }
    // Fog ending at 1000 gives a reach of 1500; with a far clip of 1000 the radius is then cut to
    // 800 so the ring stays within the camera's range, and the near ring sits at 440. Fog ending
    // at 100 is raised to a reach of 300.
    const float reach = std::clamp(look().fogEnd * 1.5f, 300.0f, 5000.0f);
    const float radius = std::min(reach, view.farClip * kBackdropReach);
    // Both rings ride with the camera, their feet a little below its eye.
    std::array<MeshInstance, 2> rings{};
    for (std::size_t i = 0; i < 2; ++i) {
        const float r = radius * (i == 0 ? kNearRingShare : 1.0f);
        // The drop grows with the ring: at a radius of 800 the base lies 12 below the eye.
        const glm::vec3 at{view.position.x, view.position.y - r * 0.01f - 4.0f, view.position.z};
        rings[i].model = glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3(r));
        const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(rings[i].model)));
        rings[i].normal0 = n[0];
        rings[i].normal1 = n[1];
        rings[i].normal2 = n[2];
        rings[i].color = glm::vec4(look().backdropColor, 1.0f);
        rings[i].surface = 0.0f;
    }
    // The rings ride in a buffer of their own: the frame's instances stay where they are.
    glBindBuffer(GL_ARRAY_BUFFER, backdropBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof rings, rings.data(), GL_STREAM_DRAW);
    glUseProgram(meshPrograms_[kFar].id);  // too far for the sun's map or a surface's grain
    for (std::size_t i = 0; i < 2; ++i) {
        const GpuMesh& mesh = it->second[i];
        glBindVertexArray(mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, backdropBuffer_);
        pointInstances(i * sizeof(MeshInstance));
        glUniform1f(meshPrograms_[kFar].haze, i == 0 ? kNearHaze : kFarHaze);
        stats_.drawCalls += drawSeenChunks(mesh, rings[i].model, volume);
    }
}

void SceneRenderer::drawSky(const CameraView& view) {
    const glm::mat4 inverse = glm::inverse(view.projection * view.view);
    // Below the horizon the sky takes a slightly darker fog colour. With a backdrop it is 55% fog
    // and 45% darkened backdrop colour, so the ground leans towards the rings standing on it.
    glm::vec3 ground = look().fogColor * 0.9f;
    if (look().backdrop != Backdrop::None)
        ground = glm::mix(look().fogColor, look().backdropColor * 0.7f, 0.45f);
    glUseProgram(skyProgram_);
    glUniformMatrix4fv(skyInverse_, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(sky_.cameraPosition, 1, glm::value_ptr(view.position));
    // Turned linear here once rather than in every pixel of the sky.
    auto linear = [](glm::vec3 srgb) { return glm::pow(glm::max(srgb, 0.0f), glm::vec3(2.2f)); };
    glUniform3fv(skyHorizon_, 1, glm::value_ptr(linear(look().skyColor)));
    glUniform3fv(skyTop_, 1, glm::value_ptr(linear(look().skyTop)));
    glUniform3fv(skyGround_, 1, glm::value_ptr(linear(ground)));
    glUniform1f(skyCover_, std::clamp(look().cloudCover, 0.0f, 1.0f));
    glActiveTexture(GL_TEXTURE0 + kCloudUnit);
    glBindTexture(GL_TEXTURE_2D, atlas_->clouds());
    glActiveTexture(GL_TEXTURE0);
    // The depth test stays on, so what is already drawn keeps covering the sky, while the sky
    // leaves no depth behind to hide what follows. Culling is off so that the triangle's winding
    // does not matter. Both are put back for the passes after it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    skyTriangle_.draw();
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    ++stats_.drawCalls;
}

// Draws the particles as camera-facing quads in one instanced call, stretched along the given
// right and up vectors. Blending must already be on; drawCamera() sees to that.
void SceneRenderer::drawParticles(const glm::mat4& viewProjection, const glm::vec3& right,
                                  const glm::vec3& up) {
    const std::vector<ParticleInstance>& particles = list_.particles();
    if (particles.empty()) return;
    glUseProgram(particleProgram_);
    glUniformMatrix4fv(particle_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(particleRight_, 1, glm::value_ptr(right));
    glUniform3fv(particleUp_, 1, glm::value_ptr(up));
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(particles.size() * sizeof(ParticleInstance)),
                 particles.data(), GL_STREAM_DRAW);
    constexpr auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          byteOffset(offsetof(ParticleInstance, positionSize)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          byteOffset(offsetof(ParticleInstance, color)));
    // Particles are tested against the scene's depth but write none, so one quad cannot cut a hole
    // in another behind it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);  // a quad has no back to hide
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particles.size()));
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    ++stats_.drawCalls;
}

// Sets what is the same for every camera of the frame, once per program, since a uniform belongs
// to the program in use when it is set. What differs between cameras is set in drawCamera().
void SceneRenderer::setLookUniforms() {
    const float fogRange = look().fogEnd - look().fogStart;
    // Holds the fog's start and the reciprocal of its length: from 50 to 250 gives 50 and 0.005. A
    // length of 0.001 or less, or a negative one, gives 0 in place of a division by zero.
    const glm::vec2 fog{look().fogStart, fogRange > 1e-3f ? 1.0f / fogRange : 0.0f};
    const glm::vec4 veil{veil_.add, veil_.keep};
    std::vector<std::pair<GLuint, const Uniforms*>> programs{{skyProgram_, &sky_},
                                                             {particleProgram_, &particle_}};
    for (const MeshProgram& m : meshPrograms_) programs.emplace_back(m.id, &m.look);
    for (const auto& [p, u] : programs) {
        glUseProgram(p);
        glUniform3fv(u->lightDirection, 1, glm::value_ptr(look().lightDirection));
        glUniform3fv(u->lightColor, 1, glm::value_ptr(look().lightColor));
        glUniform3fv(u->ambient, 1, glm::value_ptr(look().ambient));
        glUniform3fv(u->fogColor, 1, glm::value_ptr(look().fogColor));
        glUniform2fv(u->fog, 1, glm::value_ptr(fog));
        glUniform4fv(u->veil, 1, glm::value_ptr(veil));
    }
}

// Draws one camera over those before it. `cam` must be a reference into list_.cameras(), not a
// copy, because its address tells whether it is the last one. The order is shadows, opaque groups,
// backdrop and sky, transparent groups, particles: whatever blends needs the finished picture
// behind it.
void SceneRenderer::drawCamera(const CameraView& cam) {
    // The sun's map for the camera drawn last, the one on top (the others go without).
    const bool onTop = &cam == &list_.cameras().back();
    shadowsOn_ = false;
    if (onTop) drawShadows(cam);
    // Bound again for each camera, since drawing the sun's map may have switched framebuffer and
    // viewport.
    target_->bind(drawSize_);
    glViewport(0, 0, drawSize_.x, drawSize_.y);
    glEnable(GL_DEPTH_TEST);
    // Unlike GL_LESS, this also passes a fragment lying exactly at the cleared depth of 1.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Depth starts afresh so that this camera draws over the earlier ones; their colours stay, as
    // submit() clears colour once per frame.
    glClear(GL_DEPTH_BUFFER_BIT);
    const glm::mat4 viewProjection = cam.projection * cam.view;
    glUseProgram(particleProgram_);
    glUniformMatrix4fv(particle_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(particle_.cameraPosition, 1, glm::value_ptr(cam.position));
    for (const MeshProgram& m : meshPrograms_) {
        glUseProgram(m.id);
        glUniformMatrix4fv(m.look.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3fv(m.look.cameraPosition, 1, glm::value_ptr(cam.position));
        glUniformMatrix4fv(m.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowToMap_));
        // Packs the switch, the size of one texel and the bias: a map 2048 wide gives 1/2048.
        // Without a map the texel size is 0 and the switch is off.
        glUniform3f(m.shadow, shadowsOn_ ? 1.0f : 0.0f,
                    shadowMap_ ? 1.0f / static_cast<float>(shadowMap_->size()) : 0.0f, shadowBias_);
    }
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowMap_ ? shadowMap_->texture() : 0);
    glActiveTexture(GL_TEXTURE0 + kSurfaceUnit);
    glBindTexture(GL_TEXTURE_2D_ARRAY, atlas_->surfaces());
    glDisable(GL_BLEND);
    const ViewVolume seen(viewProjection);
    drawGroups(opaque_, false, seen);
    if (cam.clearWithSky) {
        drawBackdrop(cam, seen);
        drawSky(cam);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawGroups(transparent_, false, seen);
    // Writing must be on again before the next camera, because glClear leaves the depth buffer
    // alone while the mask is off.
    glDepthMask(GL_TRUE);
    drawParticles(viewProjection, cam.right, cam.up);
    glDisable(GL_BLEND);
    ++stats_.cameras;
}

// --- the frame as a whole ------------------------------------------------------------------------

void SceneRenderer::submit() {
    stats_ = {};
    // A scissor box left on by other drawing would cut off the clears as well as the scene.
    glDisable(GL_SCISSOR_TEST);
    if (list_.cameras().empty()) {
        // Without a camera the window itself is filled with one colour and target_ is not used:
        // the veil's own colour when it hides the scene, otherwise the sky colour seen through the
        // veil.
        const glm::vec3 sky = veil_.hidesScene() ? veil_.add : veil_.apply(look().skyColor);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, size_.x, size_.y);
        glClearColor(sky.r, sky.g, sky.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    // The view mirrors z (see the draw list's views), which turns the outside faces clockwise on
    // screen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    // Has to come before any camera is drawn, as drawGroups() reads the start positions it notes.
    uploadInstances();
    setLookUniforms();
    target_->bind(drawSize_);
    glViewport(0, 0, drawSize_.x, drawSize_.y);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const CameraView& cam : list_.cameras()) drawCamera(cam);
    // Counts the instances gathered for the frame, culled ones included, and counts them once
    // however many cameras there are.
    for (const GpuGroups* groups : {&opaque_, &transparent_})
        for (const GpuGroup& g : *groups)
            stats_.meshes += static_cast<int>(g.group->instances.size());
    stats_.particles = static_cast<int>(list_.particles().size());
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    // Brings the picture from its draw size to the window's, after which the viewport has to be
    // widened to match.
    target_->resolve(size_);
    glViewport(0, 0, size_.x, size_.y);
}

}  // namespace platform::backend
