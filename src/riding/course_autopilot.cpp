#include "riding/course_autopilot.hpp"

#include <algorithm>
#include <cmath>

#include "course/course_line.hpp"
#include "course/get_points.hpp"
#include "course/hud_camera_script.hpp"
#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/physics.hpp"
#include "platform/ui/widgets.hpp"
#include "progress/scene_names.hpp"
#include "riding/motorcycle_controller.hpp"

namespace game {

using platform::engine;

namespace {

// Ground only: the bike, the rider and the course's volumes are not what it steers by.
std::uint32_t groundMask() {
    return platform::Physics::kDefaultRaycastLayers &
           ~platform::Physics::getMask({"Motorcycle", "Ragdoll", "Debris"});
}

/// The height of the ground the wheels could meet at x, under height y. The floor at the bottom of
/// a pit is not such ground: over a gap the bike flies on to the far side.
bool groundAt(float x, float y, float& groundY) {
    platform::RaycastHit hit;
    if (!platform::Physics::raycast({x, y, 0.0f}, {0.0f, -1.0f, 0.0f}, 30.0f, groundMask(), &hit))
        return false;
    const platform::Collider* c = hit.collider.get();
    if (c && c->gameObject().name == "WorldFloor") return false;
    groundY = hit.point.y;
    return true;
}

/// Slope angle (radians) of the ground from x0 to x1 below height y, and the ground's height.
bool slopeBelow(float x0, float x1, float y, float& angle, float& groundY) {
    float a = 0.0f, b = 0.0f;
    if (!groundAt(x0, y, a) || !groundAt(x1, y, b)) return false;
    angle = std::atan2(b - a, x1 - x0);
    groundY = a;
    return true;
}

bool shown(const char* name) {
    return engine().find(name) != nullptr;
}

/// The line of the level on show: its group carries it.
const CourseLine* shownLine() {
    HudCameraScript* manager = HudCameraScript::instance.get();
    if (!manager) return nullptr;
    for (const LevelInfo& level : manager->levels) {
        platform::GameObject* end = level.EndPoint.get();
        if (!end || !end->transform().parent()) continue;
        platform::GameObject& group = end->transform().parent()->gameObject();
        if (group.activeInHierarchy()) return group.getComponent<CourseLine>();
    }
    return nullptr;
}

}  // namespace

bool CourseAutopilot::pressAfter(const char* panel, const char* button, int frames) {
    if (!shown(panel)) return false;
    if (++panelFrames_ < frames) return true;
    panelFrames_ = 0;
    platform::clickButton(button);
    return true;
}

void CourseAutopilot::update() {
    if (HudCameraScript* manager = HudCameraScript::instance.get()) {
        course_ = manager->levelpref;
        target_ = manager->scoress;
    }
    if (pressAfter("ObjectiveDialog", "OK", readingFrames)) return;
    if (Motorcycle_Controller::crash && !fallen_) {
        fallen_ = true;
        ++falls_;
        if (Motorcycle_Controller* b = Motorcycle_Controller::instance.get())
            platform::log::info("Riding", "Course autopilot fell at x = {:.1f}",
                                b->body->transform().position().x);
    }
    if (pressAfter("CourseCrashPanel", "CrashRespawnButton", crashPanelFrames)) return;
    Motorcycle_Controller* bike = Motorcycle_Controller::instance.get();
    if (!bike || !bike->gameObject().activeInHierarchy() || !bike->isControllable) return;
    // The interlude has the view: a player waits for the riding view to come back.
    if (!shown("Main Camera")) {
        bike->ReleaseSpeed();
        bike->ReleaseRotation();
        return;
    }
    ride(*bike, shownLine());
}

void CourseAutopilot::ride(Motorcycle_Controller& b, const CourseLine* line) {
    platform::RigidBody& frame = *b.body;
    const glm::vec3 pos = frame.transform().position();
    const glm::vec3 vel = frame.velocity();
    const glm::vec3 nose = frame.transform().right();
    const float pitch = std::atan2(nose.y, nose.x);
    const float spin = frame.angularVelocity().z;

    // Where the wheels will be in a moment: in the air, where they will come down.
    const bool airborne = b.inAir;
    const float ahead = airborne ? std::max(0.3f, vel.x * 0.5f) : 0.4f;
    float target = 0.0f, groundY = pos.y - 1.0f;
    // Over the edge of a gap there is no slope ahead: the frame keeps the attitude it had (the
    // lip's) rather than diving after the pit.
    if (slopeBelow(pos.x + ahead - 0.7f, pos.x + ahead + 0.7f, pos.y + 1.0f, target, groundY))
        lastTarget_ = target = std::clamp(target, -0.6f, 0.6f);
    else
        target = lastTarget_;

    const float error = pitch - target + pitchDamping * spin;
    if (error > pitchDeadband)
        b.TheBikeRight();  // nose too high: lean forward
    else if (error < -pitchDeadband)
        b.TheBikeLeft();  // nose too low: lean back
    else
        b.ReleaseRotation();

    const float cruise = line ? line->speedAt(pos.x) : 7.0f;
    const bool landing = airborne && vel.y < 0.0f && pos.y - groundY < 2.0f;
    const bool wild = std::abs(pitch - target) > 0.5f;
    if (vel.x > cruise + 1.5f && !airborne)
        b.TheBikeBrake();
    else if (vel.x < cruise && !landing && !wild)
        b.TheBikeSpeed();
    else
        b.ReleaseSpeed();
}

void CourseAutopilot::onDestroy() {
    // The run manager may be gone already (it sits on the same object): read what it showed.
    const GetPoints* points = GetPoints::instance.get();
    platform::log::info("Riding", "Course autopilot leaves course {}: {} points of {}, {} falls",
                        course_, points ? points->score : 0, target_, falls_);
}

void CourseAutopilot::attachToOpenScene() {
    if (!scenes::isCourseScene(engine().scenes().activeName())) return;
    HudCameraScript* manager = HudCameraScript::instance.get();
    if (!manager || manager->gameObject().getComponent<CourseAutopilot>()) return;
    manager->gameObject().addComponent<CourseAutopilot>();
    platform::log::info("Riding", "Course autopilot riding course {}", manager->levelpref);
}

}  // namespace game
