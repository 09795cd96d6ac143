/*
 * Turns the scenes' drawables into the flat lists a frame is drawn from. gather() empties the
 * list, walks the open scene and then the kept-alive one, and copies out meshes, particles,
 * cameras and one look. Each mesh renderer becomes an instance in a group found through
 * groupIndex_, which holds positions in opaque_ or transparent_ and so must be emptied together
 * with them. clear() also saves the groups' instance vectors for groupFor() to hand out again.
 * record() then writes the gathered result as bytes, so it belongs after gather().
 */
#include "platform/render/draw_list.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/drawn_poses.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/render/frame_record.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/render_world.hpp"

namespace platform {

namespace {

// Capsules come in proportions of 1/20 steps, each its own mesh, so their ends stay round.
constexpr int kCapsuleSteps = 20;

/// The camera looks along its transform's +z with +x to the right of the screen (the game's
/// left-handed frame); GL's eye space looks down -z, so the view mirrors z.
glm::mat4 viewOf(const Transform& t) {
    const glm::mat4 world =
        glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // The mirror applies after the world is brought into camera space: a point 5 units ahead, at
    // camera z = 5, ends at eye z = -5.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

std::uint32_t surfaceBit(Surface s) {
    // One bit per Surface in 32 bits, so enumerator values must stay below 32.
    return 1u << static_cast<unsigned>(s);
}

}  // namespace

int primitiveMeshKey(Primitive shape, float capsuleRatio) {
    if (shape != Primitive::Capsule) return static_cast<int>(shape);
    const float r = std::clamp(capsuleRatio, 1.0f, 20.0f);
    // Capsule keys run from 120 (ratio 1) to 500 (ratio 20), clear of the other shapes' small enum
    // values; groupFor() relies on 100 as the dividing line. A ratio of 2.49 gives 49.8, rounded
    // to 50, so key 150, the same as 2.5.
    return 100 + static_cast<int>(std::lround(r * kCapsuleSteps));
}

Look lookOf(const RenderSettings& rs) {
    // Normalising a zero vector would give NaNs, so a light without direction shines straight
    // down.
    const glm::vec3 sun = glm::length(rs.lightDirection) > 0.0f ? glm::normalize(rs.lightDirection)
                                                                : glm::vec3(0, -1, 0);
    // Filled by position: the order must follow the fields of Look.
    return {rs.skyColor,   rs.skyTop,   rs.ambient,        sun,
            rs.lightColor, rs.fogColor, rs.backdropColor,  rs.cloudCover,
            rs.fogStart,   rs.fogEnd,   rs.shadowDistance, rs.backdrop};
}

std::size_t DrawList::GroupKeyHash::operator()(const GroupKey& k) const {
    const std::size_t h = std::hash<const Mesh*>{}(k.mesh) ^
                          (static_cast<std::size_t>(k.primitive) * 0x9e3779b97f4a7c15ull);
    return h ^ (k.castsShadow ? 0x51ed27u : 0u) ^ (k.transparent ? 0xa5a5a5a5u : 0u);
}

DrawList::DrawList() : look_(lookOf(RenderSettings{})) {}

void DrawList::clear() {
    for (auto* groups : {&opaque_, &transparent_}) {
        for (DrawGroup& g : *groups) {
            g.instances.clear();
            // Emptied but with its capacity kept; this has to happen before the groups are
            // destroyed below, which also lets go of their meshes.
            spareInstances_.push_back(std::move(g.instances));
        }
        groups->clear();
    }
    groupIndex_.clear();
    particles_.clear();
    cameras_.clear();
    surfaces_ = 0;
    look_ = lookOf(RenderSettings{});
}

DrawList DrawList::sample(glm::ivec2 size) {
    DrawList list;
    RenderSettings look;
    look.backdrop = Backdrop::Hills;
    look.cloudCover = 0.5f;
    list.look_ = lookOf(look);
    const float aspect =
        static_cast<float>(std::max(1, size.x)) / static_cast<float>(std::max(1, size.y));
    // At the origin looking along +z, as a Transform left alone would.
    Camera camera;
    const glm::mat4 view = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    list.cameras_.push_back({0.0f, view,
                             glm::perspective(glm::radians(camera.fieldOfView), aspect,
                                              camera.nearClip, camera.farClip),
                             glm::vec3(0.0f), glm::vec3(0, 0, 1), glm::vec3(1, 0, 0),
                             glm::vec3(0, 1, 0), camera.fieldOfView, aspect, camera.nearClip,
                             camera.farClip, true});
    // Adds a group directly, past groupFor() and groupIndex_. The two opaque boxes differ only in
    // surface, which is not part of the key, so groupFor() would merge them and no unpictured
    // opaque group would be left.
    auto add = [&](std::vector<DrawGroup>& groups, glm::vec3 at, glm::vec4 color, Surface surface) {
        DrawGroup& g = groups.emplace_back();
        g.castsShadow = color.a >= 0.999f;
        g.pictured = surface != Surface::Plain;
        MeshInstance i{};
        i.model = glm::translate(glm::mat4(1.0f), at);
        i.normal0 = {1, 0, 0};
        i.normal1 = {0, 1, 0};
        i.normal2 = {0, 0, 1};
        i.color = color;
        i.surface = static_cast<float>(surface);
        g.instances.push_back(i);
        list.surfaces_ |= surfaceBit(surface);
    };
    add(list.opaque_, {-1, 0, 6}, glm::vec4(0.6f), Surface::Dirt);
    add(list.opaque_, {1, 0, 6}, glm::vec4(0.6f), Surface::Plain);
    add(list.transparent_, {0, 1, 5}, {1, 1, 1, 0.5f}, Surface::Plain);
    list.particles_.push_back({glm::vec4(0, -1, 5, 0.5f), glm::vec4(1, 1, 1, 0.5f)});
    return list;
}

void DrawList::gather(SceneManager& scenes, glm::ivec2 size) {
    clear();
    // A framebuffer with a zero side counts as one pixel there, which avoids dividing by zero.
    const float aspect =
        static_cast<float>(std::max(1, size.x)) / static_cast<float>(std::max(1, size.y));
    const RenderSettings* settings = nullptr;
    // The open scene first, then the kept-alive objects; the open scene's look wins.
    for (Scene* scene : {&scenes.active(), &scenes.persistent()}) {
        RenderWorld* world = RenderWorld::find(*scene);
        if (!world) continue;
        for (const MeshRenderer* mr : world->meshes().items()) gatherMesh(*mr);
        for (const ParticleSystem* ps : world->particleSystems().items()) gatherParticles(*ps);
        for (const Camera* cam : world->cameras().items()) gatherCamera(*cam, aspect);
        if (!settings && !world->settings().empty()) settings = world->settings().items().front();
    }
    if (settings) look_ = lookOf(*settings);
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const CameraView& a, const CameraView& b) { return a.depth < b.depth; });
}

DrawGroup& DrawList::groupFor(const MeshRenderer& mr, const SharedMesh& mesh, float capsuleRatio,
                              bool transparent) {
    // With a mesh of its own the renderer's shape plays no part in the key, so differing shapes
    // don't split the group.
    const int primitive = mesh ? -1 : primitiveMeshKey(mr.shape, capsuleRatio);
    const GroupKey key{mesh.get(), primitive, mr.castsShadow, transparent};
    std::vector<DrawGroup>& groups = transparent ? transparent_ : opaque_;
    // The size before insertion is the index the new group will get. Indices survive the vector's
    // growth; the returned reference holds only until another group is added.
    auto [it, added] = groupIndex_.try_emplace(key, groups.size());
    if (!added) return groups[it->second];
    DrawGroup& g = groups.emplace_back();
    g.mesh = mesh;
    g.shape = mr.shape;
    // The ratio comes back from the key rather than from this renderer, so the group's proportion
    // doesn't depend on which capsule arrived first: key 150 gives 50 / 20 = 2.5.
    if (primitive >= 100) g.capsuleRatio = static_cast<float>(primitive - 100) / kCapsuleSteps;
    g.castsShadow = mr.castsShadow;
    if (!spareInstances_.empty()) {
        g.instances = std::move(spareInstances_.back());
        spareInstances_.pop_back();
    }
    return g;
}

void DrawList::gatherMesh(const MeshRenderer& mr) {
    const SharedMesh& mesh = mr.mesh.get();  // made now if this is its first draw
    if (mesh && mesh->indices.empty()) return;
    glm::vec3 scale = mr.size;
    float ratio = 1.0f;
    if (!mesh && mr.shape == Primitive::Capsule) {
        ratio = mr.size.y / std::max(1e-4f, mr.size.x);
        // The proportion is in the mesh already, so y is scaled by the diameter, not the height:
        // size (0.5, 3, 0.5) has ratio 6, and 6 * 0.5 gives the height of 3 back.
        scale = {mr.size.x, mr.size.x, mr.size.z};
    }
    MeshInstance inst;
    // Bodies are drawn between their last two physics steps, by the frame's share of a step.
    inst.model = glm::scale(glm::translate(drawnWorldMatrix(mr.transform()), mr.offset), scale);
    const glm::mat3 m3(inst.model);
    // Such a matrix has no usable inverse for the normals below. Leaving before groupFor() also
    // keeps empty groups out of the list and the surface out of surfaces_.
    if (std::abs(glm::determinant(m3)) < 1e-12f) return;  // squashed flat: nothing to see
    // The inverse transpose keeps normals perpendicular under uneven scale; stretching x by 2
    // halves a normal's x. The results are not unit length.
    const glm::mat3 n = glm::transpose(glm::inverse(m3));
    inst.normal0 = n[0];
    inst.normal1 = n[1];
    inst.normal2 = n[2];
    inst.color = mr.color;
    inst.surface = static_cast<float>(mr.surface);
    surfaces_ |= surfaceBit(mr.surface);
    DrawGroup& group = groupFor(mr, mesh, ratio, mr.color.a < 0.999f);
    group.pictured = group.pictured || mr.surface != Surface::Plain;
    group.instances.push_back(inst);
}

void DrawList::gatherParticles(const ParticleSystem& ps) {
    for (const Particle& p : ps.particles()) {
        // A particle without a lifetime counts as fully aged, so its alpha is 0. At age 0.15 of
        // 0.6, life is 0.25 and three quarters of the alpha remain.
        const float life = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        glm::vec4 color = ps.color;
        color.a *= 1.0f - life;  // fades out as it ages
        particles_.push_back({glm::vec4(p.position, ps.size), color});
    }
}

void DrawList::gatherCamera(const Camera& cam, float aspect) {
    const Transform& t = cam.transform();
    const glm::quat r = t.rotation();
    cameras_.push_back(
        {cam.depth, viewOf(t),
         glm::perspective(glm::radians(cam.fieldOfView), aspect, cam.nearClip, cam.farClip),
         t.position(), r * glm::vec3(0, 0, 1), r * glm::vec3(1, 0, 0), r * glm::vec3(0, 1, 0),
         cam.fieldOfView, aspect, cam.nearClip, cam.farClip, cam.clearWithSky});
}

void DrawList::record(FrameRecord& out) const {
    const Look& look = look_;
    out.add(look.skyColor);
    // Without a camera the sky colour alone is recorded, so changes to objects or lights don't
    // make two such frames differ.
    if (cameras_.empty()) return;
    for (const auto& v : {look.skyTop, look.ambient, look.lightDirection, look.lightColor,
                          look.fogColor, look.backdropColor})
        out.add(v);
    for (float f : {look.cloudCover, look.fogStart, look.fogEnd, look.shadowDistance}) out.add(f);
    out.add(look.backdrop);
    // Counts go in before the variable-length parts, so that different splits of cameras and
    // groups can't produce the same bytes.
    out.add(cameras_.size());
    for (const CameraView& c : cameras_) {
        out.add(c.view);
        out.add(c.projection);
        out.add(c.position);
        out.add(c.clearWithSky);
    }
    for (const auto* groups : {&opaque_, &transparent_}) {
        out.add(groups->size());
        // Mesh identity: a mesh made anew where a freed one was is uploaded anew, which the
        // renderer reports, so the address stands for the mesh's contents here.
        for (const DrawGroup& g : *groups) {
            out.add(reinterpret_cast<std::uintptr_t>(g.mesh.get()));
            out.add(g.mesh ? g.mesh->indices.size() : std::size_t{0});
            out.add(g.shape);
            out.add(g.capsuleRatio);
            out.add(g.castsShadow);
            out.addAll(g.instances.data(), g.instances.size());
        }
    }
    out.addAll(particles_.data(), particles_.size());
}

}  // namespace platform
