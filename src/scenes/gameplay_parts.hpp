#pragma once
// The pieces the course scene "Gameplay" is assembled from, one builder file each: the shared
// world (gameplay_world.cpp: the run manager, the camera, the shared poses, the bicycles and the
// effects they show), a course level's group (course_level.cpp, with its props from
// course_props.cpp and the helicopter from course_helicopter.cpp) and the HUD
// (gameplay_hud.cpp). gameplay_scene.cpp puts them together; only those files include this.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "course/hud_camera_script.hpp"
#include "course/level_info.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/widgets.hpp"
#include "scenes/course_data.hpp"

namespace game::gameplay_parts {

/// What every level of the scene shares and places for itself when it is shown.
struct SharedWorld {
    HudCameraScript* manager = nullptr;
    platform::RenderSettings* look = nullptr;
    platform::GameObject* mainCamera = nullptr;
    std::vector<platform::GameObject*> spawnPoints;  // 0 = start, 1-3 = checkpoints
    std::vector<platform::GameObject*> dropPoses;    // the bicycles' ItemsDrop pos1..3
    std::vector<platform::GameObject*> dropProps;    // their itemprops
};

/// The HUD pieces a level's content refers to.
struct HudObjects {
    platform::GameObject* controls = nullptr;        // the run manager's riding controls
    platform::GameObject* controlsHolder = nullptr;  // above them: what an interlude hides
    platform::GameObject* ballPoints = nullptr;      // "+10" when a ball is knocked
    platform::GameObject* pickupPoints = nullptr;    // "+20" for a pickup or a bottle
    platform::Text* objectiveTitle = nullptr;
    platform::GameObject* fadeIn = nullptr;
    platform::GameObject* fadeOut = nullptr;
    std::vector<platform::GameObject*> captions;  // four, hidden
    std::vector<platform::Text*> captionTexts;
};

// --- the shared world (gameplay_world.cpp) ---------------------------------------------------

/// The run manager's object (with the sound it plays its clicks on).
HudCameraScript& buildManager(platform::Scene& scene);
/// The main camera with its chase cameras, and the scene's look.
void buildCamera(platform::Scene& scene, SharedWorld& world);
/// The parking place, the spawn points, the drop poses and the props dropped there.
void buildSharedPoses(platform::Scene& scene, SharedWorld& world);
/// A bicycle per vehicle number (all hidden) with everything a course needs on it, and the
/// effects and replacement objects they show.
void buildBicycles(platform::Scene& scene, SharedWorld& world, const HudObjects& hud);

// --- a course level (course_level.cpp) -------------------------------------------------------

/// The group of course level `course`, hidden, under `parent`: its terrain, its zones, volumes
/// and props, and what it places when shown. Returns its record.
LevelInfo buildCourseLevel(platform::Scene& scene, platform::GameObject& parent,
                           const CourseData& course, const SharedWorld& world,
                           const HudObjects& hud);

// --- along the course (course_props.cpp) -----------------------------------------------------

/// Where a spot of `course` stands: on the track at its x, `up` above the ground.
glm::vec3 spotPosition(const CourseData& course, const CourseSpot& spot);
/// Pickups, balls, bottles, props, stones, boxes, drop zones, hazards, slow-motion zones and
/// the push zone, under `group`.
void buildCourseProps(platform::Scene& scene, platform::GameObject& group,
                      const CourseData& course);

// --- the helicopter (course_helicopter.cpp) --------------------------------------------------

/// The helicopter interlude at the start of `course`, under `group`.
void buildHelicopter(platform::Scene& scene, platform::GameObject& group, const CourseData& course,
                     const SharedWorld& world, const HudObjects& hud);

// --- the HUD (gameplay_hud.cpp) --------------------------------------------------------------

/// The touch areas the bike reads on a phone.
void buildMobileButtons(platform::Scene& scene);
/// The HUD on its canvas, wired to the manager.
HudObjects buildHud(platform::Scene& scene, HudCameraScript& manager);

// --- small shared helpers (gameplay_world.cpp) -----------------------------------------------

/// A shape on `parent` at `at` (local).
platform::MeshRenderer& shape(platform::Scene& scene, platform::GameObject& parent,
                              const std::string& name, platform::Primitive primitive,
                              glm::vec3 size, glm::vec3 at, glm::vec4 color);
/// A trigger volume of `size` at `at` under `parent`, on the layer ground probes see through.
platform::GameObject& volume(platform::Scene& scene, platform::GameObject& parent,
                             const std::string& name, const std::string& tag, glm::vec3 at,
                             glm::vec3 size);

}  // namespace game::gameplay_parts
