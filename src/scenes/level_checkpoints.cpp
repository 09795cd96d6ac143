#include "scenes/level_checkpoints.hpp"

#include "levels/checkpoints.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "scenes/checkpoint_model.hpp"
#include "scenes/terrain.hpp"
#include "scenes/ui_builder.hpp"

// Objects (names and tags) this adds:
//   "Checkpoint1", "Checkpoint2"   volumes tagged "checkpoint1"/"checkpoint2" (Respawn), on the
//                                  "Ignore Raycast" layer so ground probes see through them
//   "CheckpointMarkers"            tagged "circle": the spinning rings, one per checkpoint, the
//                                  next one hidden until the one before it is reached
//   "RevealNext1"                  the volume at checkpoint 1 that shows ring 2
//   "EndPoint"                     tagged "EndPoint", at the finish
//   "CheckpointHud"                the screen markers "Checkpoint1Marker", "Checkpoint2Marker"
//   "NextArrow", "FinishArrow"     in front of the camera

namespace game {

using platform::GameObject;
using platform::Scene;

namespace {

constexpr float kGateHeight = 4.0f;
constexpr float kGateDepth = 1.5f;  // along the track
constexpr float kGateWidth = 5.0f;  // across it, as wide as the track
const glm::vec4 kMarkerColor{0.9f, 0.2f, 0.15f, 1.0f};

void look(GameObject& o, const platform::MeshSource& mesh) {
    auto& m = o.addComponent<platform::MeshRenderer>();
    m.mesh = mesh;
    m.color = glm::vec4(1.0f);
}

GameObject& volume(Scene& scene, const std::string& name, const glm::vec3& foot) {
    GameObject& o = scene.createObject(name);
    o.layer = platform::Physics::kIgnoreRaycastLayer;
    o.transform().setLocalPosition(foot + glm::vec3(0.0f, kGateHeight * 0.5f, 0.0f));
    auto& box = o.addComponent<platform::BoxCollider>();
    box.size = {kGateDepth, kGateHeight, kGateWidth};
    box.isTrigger = true;
    return o;
}

}  // namespace

void buildLevelCheckpoints(Scene& scene, const LevelData& level) {
    if (level.checkpoints.empty()) return;
    const std::size_t count = level.checkpoints.size();

    // The screen markers: one light per checkpoint, turned green when reached.
    GameObject& hud = scene.createObject("CheckpointHud");
    std::vector<platform::Ref<platform::Image>> markers;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string name = "Checkpoint" + std::to_string(i + 1) + "Marker";
        GameObject& m = ui::panel(scene, &hud, name,
                                  {.anchor = {0.0f, 0.0f},
                                   .offset = {60.0f + 50.0f * static_cast<float>(i), 50.0f},
                                   .size = {36, 36}},
                                  kMarkerColor);
        markers.emplace_back(*m.getComponent<platform::Image>());
        // Numbered, so each light says which checkpoint it stands for.
        ui::label(scene, &m, name + "Number", {.size = {36, 36}}, std::to_string(i + 1), 24.0f);
    }

    // The rings over the track; the arrow points at the last one shown.
    GameObject& rings = scene.createObject("CheckpointMarkers");
    rings.tag = "circle";
    std::vector<GameObject*> ring;
    const platform::MeshSource ringMesh = checkpointRingMesh(1.1f);
    for (std::size_t i = 0; i < count; ++i) {
        GameObject& r = scene.createObject("Ring" + std::to_string(i + 1), &rings);
        r.transform().setLocalPosition(level.checkpoints[i] + glm::vec3(0.0f, kGateHeight, 0.0f));
        r.transform().setEulerAngles({0.0f, 90.0f, 0.0f});  // facing along the track
        look(r, ringMesh);
        r.addComponent<Chkpoint>().speed = 2.0f;
        ring.push_back(&r);
    }

    const platform::MeshSource gateMesh = checkpointGateMesh(kGateWidth, kGateHeight);
    for (std::size_t i = 0; i < count; ++i) {
        GameObject& gate =
            volume(scene, "Checkpoint" + std::to_string(i + 1), level.checkpoints[i]);
        gate.tag = "checkpoint" + std::to_string(i + 1);
        auto& respawn = gate.addComponent<Respawn>();
        respawn.ChangeColor = markers;
        // The gate the rider passes under; it only shows, the volume is what counts.
        GameObject& posts = scene.createObject("Gate", &gate);
        posts.transform().setLocalPosition({0.0f, -kGateHeight * 0.5f, 0.0f});
        look(posts, gateMesh);
    }
    for (std::size_t i = 1; i < count; ++i) {
        ring[i]->setActive(false);
        GameObject& reveal =
            volume(scene, "RevealNext" + std::to_string(i), level.checkpoints[i - 1]);
        reveal.addComponent<chkpointsenable>().chkpoint = *ring[i];
    }

    GameObject& end = scene.createObject("EndPoint");
    end.tag = "EndPoint";
    end.transform().setLocalPosition({trackFinishX(level.track) + 1.0f,
                                      trackHeightAt(level.track, trackFinishX(level.track)) + 2.0f,
                                      0.0f});

    // The two pointers ride in front of the camera, above the bike in view.
    GameObject* camera = scene.findWithTag("MainCamera");
    GameObject& next = scene.createObject("NextArrow", camera);
    next.transform().setLocalPosition({-0.6f, 1.6f, 6.0f});
    look(next, guideArrowMesh(0.6f, {1.0f, 0.8f, 0.1f}));
    next.addComponent<arrow>();
    GameObject& toFinish = scene.createObject("FinishArrow", camera);
    toFinish.transform().setLocalPosition({0.6f, 1.6f, 6.0f});
    look(toFinish, guideArrowMesh(0.6f, {0.9f, 0.1f, 0.1f}));
    toFinish.addComponent<arrow1>();
}

}  // namespace game
