#include "platform/backend/scene_renderer.hpp"

#include "platform/backend/gl.hpp"

#include "platform/backend/frame_record.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "platform/base/log.hpp"
#include "platform/core/drawn_poses.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"

namespace platform::backend {

namespace {

// --- shaders -------------------------------------------------------------------------------
// Written once for both GLSL 3.30 core and GLSL ES 3.00: only the version line differs.

const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec3 iNormal0;
layout(location = 7) in vec3 iNormal1;
layout(location = 8) in vec3 iNormal2;
layout(location = 9) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
out vec3 vNormal;
out vec4 vColor;
out vec3 vFromCamera;  // per fragment, a distance is only right from an interpolated vector
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vColor = iColor;
    vFromCamera = world.xyz - uCameraPosition;
    gl_Position = uViewProjection * world;
}
)";

const char* kLighting = R"(
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFog;  // start, 1 / (end - start)
uniform vec4 uVeil;  // the full-screen panels over the scene: colour * w + xyz
vec3 fogged(vec3 color, float distance) {
    float visible = clamp(1.0 - (distance - uFog.x) * uFog.y, 0.0, 1.0);
    return mix(uFogColor, color, visible);
}
vec3 veiled(vec3 color) {
    return color * uVeil.w + uVeil.xyz;
}
)";

const char* kMeshFragment = R"(
in vec3 vNormal;
in vec4 vColor;
in vec3 vFromCamera;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec3 lit = vColor.rgb * (uAmbient + uLightColor * diffuse);
    fragColor = vec4(veiled(fogged(lit, length(vFromCamera))), vColor.a);
}
)";

const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
out float vDistance;
void main() {
    vec3 world = iPositionSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iPositionSize.w;
    vCorner = aCorner;
    vColor = iColor;
    vDistance = length(world - uCameraPosition);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vDistance;
out vec4 fragColor;
void main() {
    float disc = 1.0 - smoothstep(0.3, 0.5, length(vCorner));
    if (disc <= 0.0) discard;
    vec3 lit = vColor.rgb * (uAmbient + uLightColor * 0.5);
    fragColor = vec4(veiled(fogged(lit, vDistance)), vColor.a * disc);
}
)";

GLuint compile(GLenum stage, bool es, std::initializer_list<const char*> parts) {
    std::string source = es ? "#version 300 es\n" : "#version 330 core\n";
    if (stage == GL_FRAGMENT_SHADER) source += "precision mediump float;\n";
    for (const char* p : parts) source += p;
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("shader does not compile: ") + info);
    }
    return shader;
}

GLuint link(bool es, std::initializer_list<const char*> vertex,
            std::initializer_list<const char*> fragment) {
    GLuint vs = compile(GL_VERTEX_SHADER, es, vertex);
    GLuint fs = compile(GL_FRAGMENT_SHADER, es, fragment);
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        glGetProgramInfoLog(program, sizeof info, nullptr, info);
        glDeleteProgram(program);
        throw std::runtime_error(std::string("shader program does not link: ") + info);
    }
    return program;
}

const void* byteOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Mesh keys: one per shape, capsules one per proportion in steps of 1/20.
constexpr int kCapsuleSteps = 20;
int meshKey(Primitive shape, float capsuleRatio) {
    if (shape != Primitive::Capsule) return static_cast<int>(shape);
    const float r = std::clamp(capsuleRatio, 1.0f, 20.0f);
    return 100 + static_cast<int>(std::lround(r * kCapsuleSteps));
}

/// The camera looks along its transform's +z with +x to the right of the screen (the game's
/// left-handed frame); GL's eye space looks down -z, so the view mirrors z.
glm::mat4 viewOf(const Transform& t) {
    const glm::mat4 world =
        glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

const RenderSettings kDefaultLook{};

}  // namespace

SceneRenderer::SceneRenderer(bool openGlEs) {
    meshProgram_ = link(openGlEs, {kMeshVertex}, {kLighting, kMeshFragment});
    particleProgram_ = link(openGlEs, {kParticleVertex}, {kLighting, kParticleFragment});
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
    mesh_ = uniforms(meshProgram_);
    particle_ = uniforms(particleProgram_);
    particleRight_ = glGetUniformLocation(particleProgram_, "uRight");
    particleUp_ = glGetUniformLocation(particleProgram_, "uUp");

    glGenBuffers(1, &instanceBuffer_);
    glGenBuffers(1, &particleBuffer_);
    glGenBuffers(1, &quadBuffer_);
    glGenVertexArrays(1, &particleVao_);
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribDivisor(1, 1);
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);

    for (Primitive p : {Primitive::Box, Primitive::Sphere, Primitive::Cylinder, Primitive::Wedge})
        meshes_[meshKey(p, 1.0f)] = upload(primitiveMesh(p));
}

SceneRenderer::~SceneRenderer() {
    for (auto& [key, m] : meshes_) release(m);
    for (auto& [key, m] : sceneMeshes_) release(m.gpu);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteBuffers(1, &particleBuffer_);
    glDeleteBuffers(1, &quadBuffer_);
    glDeleteProgram(meshProgram_);
    glDeleteProgram(particleProgram_);
}

void SceneRenderer::release(GpuMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteBuffers(1, &mesh.indexBuffer);
    mesh = {};
}

SceneRenderer::GpuMesh SceneRenderer::upload(const Mesh& data) {
    GpuMesh m;
    m.indexCount = static_cast<int>(data.indices.size());
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vertexBuffer);
    glGenBuffers(1, &m.indexBuffer);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          byteOffset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          byteOffset(offsetof(MeshVertex, normal)));
    for (GLuint a = 2; a <= 9; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return m;
}

const SceneRenderer::GpuMesh& SceneRenderer::meshFor(Primitive shape, float capsuleRatio) {
    const int key = meshKey(shape, capsuleRatio);
    auto it = meshes_.find(key);
    if (it != meshes_.end()) return it->second;
    const float ratio = static_cast<float>(key - 100) / kCapsuleSteps;
    uploaded_ = true;
    return meshes_[key] = upload(capsuleMesh(ratio));
}

const SceneRenderer::GpuMesh& SceneRenderer::meshFor(const SharedMesh& mesh) {
    auto it = sceneMeshes_.find(mesh.get());
    // A new mesh may sit where a freed one was: the weak pointer tells them apart.
    if (it != sceneMeshes_.end() && it->second.source.lock() == mesh) return it->second.gpu;
    if (it != sceneMeshes_.end()) {
        opaque_.erase(&it->second.gpu);
        transparent_.erase(&it->second.gpu);
        release(it->second.gpu);
    }
    SceneMesh& entry = sceneMeshes_[mesh.get()];
    entry.source = mesh;
    entry.gpu = upload(*mesh);
    uploaded_ = true;
    return entry.gpu;
}

void SceneRenderer::dropUnusedMeshes() {
    for (auto it = sceneMeshes_.begin(); it != sceneMeshes_.end();) {
        if (it->second.source.expired()) {
            // The draw groups are keyed by GPU mesh: forget this one's before it goes.
            opaque_.erase(&it->second.gpu);
            transparent_.erase(&it->second.gpu);
            release(it->second.gpu);
            it = sceneMeshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void SceneRenderer::collect(Engine& engine) {
    for (auto* groups : {&opaque_, &transparent_})
        for (auto& [mesh, list] : *groups) list.clear();
    particles_.clear();
    cameras_.clear();
    settings_ = nullptr;
    const RenderSettings* keptSettings = nullptr;

    const float aspect = static_cast<float>(size_.x) / static_cast<float>(std::max(1, size_.y));
    for (Scene* scene : {&engine.scenes().active(), &engine.scenes().persistent()}) {
        const bool isActiveScene = scene == &engine.scenes().active();
        for (const auto& object : scene->objects()) {
            if (object->destroyed() || !object->activeInHierarchy()) continue;
            const Transform& t = object->transform();
            for (const auto& c : object->components()) {
                if (!c->alive() || !c->isActiveAndEnabled()) continue;
                if (auto* mr = dynamic_cast<const MeshRenderer*>(c.get())) {
                    if (mr->mesh && mr->mesh->indices.empty()) continue;
                    glm::vec3 scale = mr->size;
                    float ratio = 1.0f;
                    if (!mr->mesh && mr->shape == Primitive::Capsule) {
                        ratio = mr->size.y / std::max(1e-4f, mr->size.x);
                        scale = {mr->size.x, mr->size.x, mr->size.z};
                    }
                    MeshInstance inst;
                    inst.model = glm::scale(glm::translate(drawnWorldMatrix(t), mr->offset), scale);
                    const glm::mat3 m3(inst.model);
                    if (std::abs(glm::determinant(m3)) < 1e-12f)
                        continue;  // squashed flat: nothing to see
                    const glm::mat3 n = glm::transpose(glm::inverse(m3));
                    inst.normal0 = n[0];
                    inst.normal1 = n[1];
                    inst.normal2 = n[2];
                    inst.color = mr->color;
                    auto& groups = mr->color.a < 0.999f ? transparent_ : opaque_;
                    const GpuMesh& gpu = mr->mesh ? meshFor(mr->mesh) : meshFor(mr->shape, ratio);
                    groups[&gpu].push_back(inst);
                } else if (auto* ps = dynamic_cast<const ParticleSystem*>(c.get())) {
                    for (const Particle& p : ps->particles()) {
                        const float life =
                            p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
                        glm::vec4 color = ps->color;
                        color.a *= 1.0f - life;  // fades out as it ages
                        particles_.push_back({glm::vec4(p.position, ps->size), color});
                    }
                } else if (auto* cam = dynamic_cast<const Camera*>(c.get())) {
                    const glm::quat r = t.rotation();
                    cameras_.push_back({cam->depth, viewOf(t),
                                        glm::perspective(glm::radians(cam->fieldOfView), aspect,
                                                         cam->nearClip, cam->farClip),
                                        t.position(), r * glm::vec3(1, 0, 0),
                                        r * glm::vec3(0, 1, 0), cam->clearWithSky});
                } else if (auto* rs = dynamic_cast<const RenderSettings*>(c.get())) {
                    // The open scene's look wins over one a kept-alive object carries.
                    if (isActiveScene && !settings_) settings_ = rs;
                    if (!isActiveScene && !keptSettings) keptSettings = rs;
                }
            }
        }
    }
    if (!settings_) settings_ = keptSettings ? keptSettings : &kDefaultLook;
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const CameraView& a, const CameraView& b) { return a.depth < b.depth; });
}

void SceneRenderer::drawMeshes(const std::map<const GpuMesh*, std::vector<MeshInstance>>& groups) {
    uploadScratch_.clear();
    for (auto& [mesh, list] : groups)
        uploadScratch_.insert(uploadScratch_.end(), list.begin(), list.end());
    if (uploadScratch_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(uploadScratch_.size() * sizeof(MeshInstance)),
                 uploadScratch_.data(), GL_STREAM_DRAW);
    std::size_t first = 0;
    for (auto& [mesh, list] : groups) {
        if (list.empty()) continue;
        glBindVertexArray(mesh->vao);
        const std::size_t base = first * sizeof(MeshInstance);
        constexpr auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
        for (GLuint col = 0; col < 4; ++col)
            glVertexAttribPointer(
                2 + col, 4, GL_FLOAT, GL_FALSE, stride,
                byteOffset(base + offsetof(MeshInstance, model) + col * sizeof(glm::vec4)));
        glVertexAttribPointer(6, 3, GL_FLOAT, GL_FALSE, stride,
                              byteOffset(base + offsetof(MeshInstance, normal0)));
        glVertexAttribPointer(7, 3, GL_FLOAT, GL_FALSE, stride,
                              byteOffset(base + offsetof(MeshInstance, normal1)));
        glVertexAttribPointer(8, 3, GL_FLOAT, GL_FALSE, stride,
                              byteOffset(base + offsetof(MeshInstance, normal2)));
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride,
                              byteOffset(base + offsetof(MeshInstance, color)));
        glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(list.size()));
        ++stats_.drawCalls;
        first += list.size();
    }
}

void SceneRenderer::drawParticles(const glm::mat4& viewProjection, const glm::vec3& right,
                                  const glm::vec3& up) {
    if (particles_.empty()) return;
    glUseProgram(particleProgram_);
    glUniformMatrix4fv(particle_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(particleRight_, 1, glm::value_ptr(right));
    glUniform3fv(particleUp_, 1, glm::value_ptr(up));
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(particles_.size() * sizeof(ParticleInstance)),
                 particles_.data(), GL_STREAM_DRAW);
    constexpr auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          byteOffset(offsetof(ParticleInstance, positionSize)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          byteOffset(offsetof(ParticleInstance, color)));
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);  // a quad has no back to hide
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particles_.size()));
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    ++stats_.drawCalls;
}

void SceneRenderer::prepare(Engine& engine, glm::ivec2 size, const ScreenVeil& veil) {
    size_ = glm::max(size, glm::ivec2(1));
    veil_ = veil;
    dropUnusedMeshes();
    if (veil_.hidesScene()) {
        // Nothing of the scene shows: nothing to gather.
        for (auto* groups : {&opaque_, &transparent_})
            for (auto& [mesh, list] : *groups) list.clear();
        particles_.clear();
        cameras_.clear();
        settings_ = &kDefaultLook;
        return;
    }
    collect(engine);
}

void SceneRenderer::record(FrameRecord& out) const {
    out.add(size_);
    out.add(veil_.keep);
    out.add(veil_.add);
    if (veil_.hidesScene()) return;
    const RenderSettings& look = *settings_;
    out.add(look.skyColor);
    if (cameras_.empty()) return;
    for (const auto& v : {look.lightDirection, look.lightColor, look.ambient, look.fogColor})
        out.add(v);
    out.add(look.fogStart);
    out.add(look.fogEnd);
    out.add(cameras_.size());
    for (const CameraView& c : cameras_) {
        out.add(c.view);
        out.add(c.projection);
        out.add(c.position);
        out.add(c.right);
        out.add(c.up);
        out.add(c.clearWithSky);
    }
    static_assert(sizeof(MeshInstance) == sizeof(float) * (16 + 3 * 3 + 4), "no padding");
    static_assert(sizeof(ParticleInstance) == sizeof(float) * 8, "no padding");
    for (const auto* groups : {&opaque_, &transparent_}) {
        out.add(groups->size());
        // Mesh identity: a mesh uploaded anew under the same address is reported by
        // takeUploaded, so the address and the GL names stand for the mesh's contents here.
        for (const auto& [mesh, list] : *groups) {
            out.add(mesh->vao);
            out.add(mesh->indexCount);
            out.addAll(list.data(), list.size());
        }
    }
    out.addAll(particles_.data(), particles_.size());
}

void SceneRenderer::submit() {
    stats_ = {};
    const RenderSettings& look = *settings_;

    glViewport(0, 0, size_.x, size_.y);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // The view mirrors z (see viewOf), which turns the outside faces clockwise on screen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    const glm::vec3 sky = veil_.hidesScene() ? veil_.add : veil_.apply(look.skyColor);
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    if (cameras_.empty()) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        return;
    }

    const glm::vec3 light = glm::length(look.lightDirection) > 0.0f
                                ? glm::normalize(look.lightDirection)
                                : glm::vec3(0, -1, 0);
    const float fogRange = look.fogEnd - look.fogStart;
    const glm::vec2 fog{look.fogStart, fogRange > 1e-3f ? 1.0f / fogRange : 0.0f};
    const glm::vec4 veil{veil_.add, veil_.keep};
    for (GLuint p : {meshProgram_, particleProgram_}) {
        const Uniforms& u = p == meshProgram_ ? mesh_ : particle_;
        glUseProgram(p);
        glUniform3fv(u.lightDirection, 1, glm::value_ptr(light));
        glUniform3fv(u.lightColor, 1, glm::value_ptr(look.lightColor));
        glUniform3fv(u.ambient, 1, glm::value_ptr(look.ambient));
        glUniform3fv(u.fogColor, 1, glm::value_ptr(look.fogColor));
        glUniform2fv(u.fog, 1, glm::value_ptr(fog));
        glUniform4fv(u.veil, 1, glm::value_ptr(veil));
    }
    for (const CameraView& cam : cameras_) {
        glClear(cam.clearWithSky ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
        const glm::mat4 viewProjection = cam.projection * cam.view;
        for (GLuint p : {meshProgram_, particleProgram_}) {
            const Uniforms& u = p == meshProgram_ ? mesh_ : particle_;
            glUseProgram(p);
            glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
            glUniform3fv(u.cameraPosition, 1, glm::value_ptr(cam.position));
        }
        glUseProgram(meshProgram_);
        glDisable(GL_BLEND);
        drawMeshes(opaque_);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        drawMeshes(transparent_);
        glDepthMask(GL_TRUE);
        drawParticles(viewProjection, cam.right, cam.up);
        ++stats_.cameras;
    }
    for (auto* groups : {&opaque_, &transparent_})
        for (auto& [mesh, list] : *groups) stats_.meshes += static_cast<int>(list.size());
    stats_.particles = static_cast<int>(particles_.size());
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace platform::backend
