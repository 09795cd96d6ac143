// One course level's group: the terrain, what the level places when it is shown (the spawn and
// drop poses, its sky, its title), the checkpoint zones revealed one after another, the course
// checkpoint volumes, the end volume, and everything along the way (course_props.cpp).
//
// Objects (names and tags) under "Course<n>":
//   "Terrain"                  the track (terrain.cpp), its finish banner inert here
//   "Zone<k>"                  tagged "CheckPoint": the gates, the first one shown
//   "CourseCheckpoint<k>"      tagged "checkpoint1" to "checkpoint3", with a flag that turns
//                              green
//   "EndPoint"                 tagged "EndPoint", shown after the last gate

#include <array>
#include <string>

#include "course/checkpoint.hpp"
#include "course/course_line.hpp"
#include "course/level_layout.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "scenes/gameplay_parts.hpp"
#include "scenes/level_theme.hpp"
#include "scenes/sound_bank.hpp"

namespace game::gameplay_parts {

using platform::GameObject;
using platform::Primitive;
using platform::Scene;

namespace {

constexpr float kGateHeight = 4.0f;
constexpr float kTrackWidth = 5.0f;
const glm::vec4 kZoneColor{1.0f, 0.8f, 0.1f, 1.0f};
const glm::vec4 kFlagColor{0.9f, 0.15f, 0.1f, 1.0f};

glm::vec3 ground(const CourseData& c, float x) {
    return {x, trackHeightAt(c.track, x), 0.0f};
}

/// The track, moved under the group (the terrain builder makes it a root of its own).
void buildTerrain(Scene& scene, GameObject& group, const CourseData& c) {
    const std::size_t first = scene.objects().size();
    LevelTheme theme;
    theme.track.color = c.look.ground;
    theme.earth.color = c.look.ground * 0.85f;
    theme.paint = c.look.ramp;
    buildTrack(scene, c.track, theme);
    GameObject& terrain = *scene.objects()[first];
    terrain.transform().setParent(&group.transform(), false);
}

/// Where along the track the bicycle's three drop crates fall when this level is shown: each
/// beside the track a little past the zone that drops it (crate 0 for "dropitem1", crates 1 and
/// 2 for "dropitem2"), the crates of one zone 1.2 m apart. Where the course has a push zone, it
/// catches crate 0.
std::array<float, 3> dropSpots(const CourseData& c) {
    float first = c.start + 20.0f, second = first;
    for (const CourseTagged& zone : c.dropZones)
        (zone.tag == "dropitem1" ? first : second) = zone.x + 6.0f;
    if (c.push) first = c.push->zone;
    return {first, second + 1.2f, second + 2.4f};
}

void addLayout(GameObject& group, const CourseData& c, const SharedWorld& world,
               const HudObjects& hud) {
    auto& layout = group.addComponent<LevelLayout>();
    const float spawnAt[4] = {c.start, c.checkpoints[0], c.checkpoints[1], c.checkpoints[2]};
    for (int i = 0; i < 4; ++i)
        layout.placements.push_back({*world.spawnPoints[static_cast<std::size_t>(i)],
                                     ground(c, spawnAt[i]) + glm::vec3(0.0f, 0.02f, 0.0f),
                                     glm::vec3(0.0f)});
    const std::array<float, 3> dropAt = dropSpots(c);
    for (std::size_t k = 0; k < world.dropPoses.size(); ++k) {
        const glm::vec3 pose = ground(c, dropAt.at(k)) + glm::vec3(0.0f, 6.0f, -1.6f);
        layout.placements.push_back({*world.dropPoses[k], pose, glm::vec3(0.0f)});
        layout.placements.push_back({*world.dropProps[k], pose + glm::vec3(0.6f, 1.0f, 0.0f),
                                     glm::vec3(0.0f, 30.0f, 0.0f)});
    }
    layout.look = *world.look;
    layout.sky.skyColor = c.look.sky;
    layout.sky.skyTop = c.look.skyTop;
    layout.sky.fogColor = c.look.fog;
    layout.sky.cloudCover = c.look.cloudCover;
    layout.sky.backdrop = backdropNamed(c.look.backdrop);
    layout.sky.backdropColor = c.look.backdropColor;
    layout.texts.push_back({*hud.objectiveTitle, c.title});
}

void addLine(GameObject& group, const CourseData& c) {
    auto& line = group.addComponent<CourseLine>();
    for (const CourseLineMark& m : c.line) line.marks.push_back({m.x, m.speed});
}

/// A gate over the track: two posts and a bar.
void gateLook(Scene& scene, GameObject& on, const std::string& name, glm::vec4 color) {
    for (float z : {-kTrackWidth * 0.5f, kTrackWidth * 0.5f})
        shape(scene, on, name + "Post", Primitive::Box, {0.2f, kGateHeight, 0.2f}, {0, 0, z},
              color);
    shape(scene, on, name + "Bar", Primitive::Box, {0.25f, 0.35f, kTrackWidth},
          {0, kGateHeight * 0.5f, 0}, color);
}

std::vector<LevelInfo::ObjectRef> buildZones(Scene& scene, GameObject& group, const CourseData& c) {
    std::vector<LevelInfo::ObjectRef> zones;
    for (std::size_t k = 0; k < c.zones.size(); ++k) {
        const std::string name = "Zone" + std::to_string(k + 1);
        GameObject& zone = volume(scene, group, name, "CheckPoint",
                                  ground(c, c.zones[k]) + glm::vec3(0, kGateHeight * 0.5f, 0),
                                  {1.5f, kGateHeight, kTrackWidth});
        gateLook(scene, zone, name, kZoneColor);
        zone.setActive(k == 0);
        zones.emplace_back(zone);
    }
    return zones;
}

void courseCheckpoint(Scene& scene, GameObject& group, const CourseData& c, float x, int number) {
    const std::string name = "CourseCheckpoint" + std::to_string(number);
    GameObject& volumeObject = volume(scene, group, name, "checkpoint" + std::to_string(number),
                                      ground(c, x) + glm::vec3(0, kGateHeight * 0.5f, 0),
                                      {1.0f, kGateHeight, kTrackWidth});
    auto& sound = volumeObject.addComponent<platform::AudioSource>();
    sound.clip = soundBank().checkpoint;
    sound.channel = platform::AudioChannel::Effects;
    auto& checkpoint = volumeObject.addComponent<Checkpoint>();
    // A flag beside the track, red until the checkpoint is passed.
    const float side = kTrackWidth * 0.5f + 0.3f;
    shape(scene, volumeObject, name + "Pole", Primitive::Box, {0.08f, 3.0f, 0.08f},
          {0, -0.5f, side}, {0.85f, 0.85f, 0.85f, 1.0f});
    checkpoint.objectToChangeColor = shape(scene, volumeObject, name + "Flag", Primitive::Box,
                                           {0.8f, 0.5f, 0.05f}, {0.4f, 0.75f, side}, kFlagColor);
}

LevelInfo::ObjectRef buildEnd(Scene& scene, GameObject& group, const CourseData& c) {
    const float x = trackFinishX(c.track) + 1.0f;
    GameObject& end = volume(scene, group, "EndPoint", "EndPoint",
                             ground(c, x) + glm::vec3(0, kGateHeight * 0.5f, 0),
                             {1.5f, kGateHeight, kTrackWidth});
    gateLook(scene, end, "EndPoint", {0.2f, 0.9f, 0.3f, 1.0f});
    end.setActive(false);
    return end;
}

}  // namespace

LevelInfo buildCourseLevel(Scene& scene, GameObject& parent, const CourseData& c,
                           const SharedWorld& world, const HudObjects& hud) {
    GameObject& group = scene.createObject("Course" + std::to_string(c.number), &parent);
    buildTerrain(scene, group, c);
    addLayout(group, c, world, hud);
    addLine(group, c);

    LevelInfo info;
    info.levelno = c.title;
    GameObject& start = scene.createObject("StartPoint", &group);
    start.transform().setLocalPosition(ground(c, c.start));
    info.startPoint = start;
    info.checkPoints = buildZones(scene, group, c);
    for (int n = 1; n <= 3; ++n)
        courseCheckpoint(scene, group, c, c.checkpoints[static_cast<std::size_t>(n - 1)], n);
    info.EndPoint = buildEnd(scene, group, c);
    info.levelTime = c.timeLimit;
    info.levelscore = c.pointsTarget;

    buildCourseProps(scene, group, c);
    if (!c.helicopterCaptions.empty()) buildHelicopter(scene, group, c, world, hud);
    group.setActive(false);
    return info;
}

}  // namespace game::gameplay_parts
