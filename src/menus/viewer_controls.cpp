/*
 * Steers a camera around a target and spins an object like a turntable, both from the first finger
 * on the screen. The touch surface raises Drag and EndDrag to its registered callbacks, which only
 * switch the orbit's isDrag; the amount of movement is read separately through pointerAxis. The
 * orbit subscribes once, in start, to the first surface found in the scene, so that surface has to
 * exist by then. Its update works out a goal pose from yaw, pitch and distance and eases the
 * camera towards it.
 */
#include "menus/viewer_controls.hpp"

#include <algorithm>

#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/rigid_body.hpp"

namespace game {

using platform::engine;

float clampAngle(float angle, float min, float max) {
    // A single turn is added, so -370 becomes -10, while -800 becomes -440 and is left to the
    // clamp.
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return std::clamp(angle, min, max);
}

glm::quat yawPitch(float pitchDegrees, float yawDegrees) {
    // The right-hand factor applies first: pitch about x, then yaw about world up. Swapped, a
    // pitched view would roll as it yaws.
    return glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)) *
           glm::angleAxis(glm::radians(pitchDegrees), glm::vec3(1, 0, 0));
}

float pointerAxis(const platform::Input& input, bool horizontal) {
    constexpr float kPerPixel = 0.1f;
    const float axis = input.getAxisRaw(horizontal ? "Mouse X" : "Mouse Y");
    if (axis != 0.0f || input.touchCount() == 0) return axis;
    const auto& touch = input.touches().front();
    return (horizontal ? touch.deltaPosition.x : touch.deltaPosition.y) * kPerPixel;
}

// --- PointerEventTrigger ---------------------------------------------------------------------

void PointerEventTrigger::raise(EventType type, const PointerEventData& data) {
    // Iterating a copy keeps a push_back from invalidating the loop; an entry added meanwhile
    // first runs at the next raise.
    auto entries = triggers;  // a callback may register more
    for (auto& e : entries)
        if (e.eventID == type && e.callback) e.callback(data);
}

void PointerEventTrigger::update() {
    const auto& input = engine().input();
    if (input.touchCount() == 0) {
        // The touch can vanish without an Ended phase, so listeners still get their EndDrag, with
        // zeroed data.
        if (tracking_) raise(EventType::EndDrag, {});
        tracking_ = false;
        return;
    }
    const platform::Touch& touch = input.touches().front();
    const PointerEventData data{touch.position, touch.deltaPosition};
    switch (touch.phase) {
        case platform::TouchPhase::Began:
            // Only the first contact decides: a finger that lands outside never drags here, and
            // one that lands inside keeps dragging after it leaves.
            tracking_ = contains(platform::screenToCanvas(touch.position));
            break;
        case platform::TouchPhase::Moved:
            if (tracking_) raise(EventType::Drag, data);
            break;
        case platform::TouchPhase::Stationary:
            break;
        case platform::TouchPhase::Ended:
        case platform::TouchPhase::Canceled:
            if (tracking_) raise(EventType::EndDrag, data);
            tracking_ = false;
            break;
    }
}

void PointerEventTrigger::onDisable() {
    // Without this, a surface disabled in mid-drag would leave the orbit's isDrag set and its idle
    // turn stopped.
    if (tracking_) raise(EventType::EndDrag, {});
    tracking_ = false;
}

// --- MouseOrbitScript ------------------------------------------------------------------------

void MouseOrbitScript::start() {
    const glm::vec3 angles = transform().eulerAngles();
    // Yaw lives in x and pitch in y, seeded from the present pose so that the orbit starts from
    // there.
    x = angles.y;
    y = angles.x;
    HandleDragEvent();
    cam = platform::Ref(gameObject().getComponent<platform::Camera>());
    if (auto* body = gameObject().getComponent<platform::RigidBody>())
        body->constraints = body->constraints | platform::RigidbodyConstraints::FreezeRotation;
    engine().time().setTimeScale(1.0f);
}

void MouseOrbitScript::HandleDragEvent() {
    PointerEventTrigger* trigger = nullptr;
    for (auto& object : gameObject().scene().objects()) {
        if (object->destroyed()) continue;
        if ((trigger = object->getComponent<PointerEventTrigger>())) break;
    }
    if (!trigger) {
        // Nothing to drag on: the camera still turns by itself at rotateSpeed.
        platform::log::warn("Menu", "MouseOrbitScript on {}: no pointer-event trigger in the scene",
                            gameObject().name);
        return;
    }
    // The entries stay in the trigger's list, so they hold a Ref and test it at each call instead
    // of capturing this.
    platform::Ref<MouseOrbitScript> self(this);
    trigger->triggers.push_back(
        {PointerEventTrigger::EventType::Drag, [self](const PointerEventData& d) {
             if (auto* s = self.get()) s->OnPointerDrag(d);
         }});
    trigger->triggers.push_back(
        {PointerEventTrigger::EventType::EndDrag, [self](const PointerEventData& d) {
             if (auto* s = self.get()) s->OnEndDrag(d);
         }});
}

void MouseOrbitScript::OnPointerDrag(const PointerEventData&) {
    platform::log::info("Menu", "Drag");
    isDrag = true;
}

void MouseOrbitScript::OnEndDrag(const PointerEventData&) {
    isDrag = false;
}

void MouseOrbitScript::update() {
    const auto& input = engine().input();
    if (isDrag) {
        // A 20 pixel touch move gives an axis of 2.0, hence 2.0 * 250 * 0.02 = 10 degrees of yaw
        // at the default speed. The axis is already movement per frame, so no delta time enters.
        x += pointerAxis(input, true) * xSpeed * 0.02f;
        y -= pointerAxis(input, false) * ySpeed * 0.02f;
    } else {
        x += rotateSpeed;  // per frame, as tuned
    }
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    rotation = yawPitch(y, x);
    // The offset turns with the rotation, which keeps the distance constant: at yaw 90, pitch 0
    // and distance 10 it is (-10, 0, 0). The target must be set before the first update.
    position = rotation * glm::vec3(0.0f, 0.0f, -distance) + target->transform().position();

    // At lerpSpeed 15 a 0.02 s frame covers 0.3 of the gap; the cap stops a long frame from
    // overshooting.
    const float t = std::min(lerpSpeed * engine().time().deltaTime(), 1.0f);
    platform::Transform& me = transform();
    glm::quat from = me.rotation();
    glm::quat to = rotation;
    if (glm::dot(from, to) < 0.0f) to = -to;  // blend along the short way
    // Within a hair of the orbit pose the camera takes it exactly: in floats the blend would
    // hover a rounding step away for ever, and a camera that never stands still redraws the
    // screen every frame.
    constexpr float kSettled = 1e-5f;
    // Compared after the sign flip, since q and -q are the same rotation but differ in every
    // nonzero component.
    if (glm::all(glm::lessThan(
            glm::abs(glm::vec4(from.x - to.x, from.y - to.y, from.z - to.z, from.w - to.w)),
            glm::vec4(kSettled))) &&
        glm::all(glm::lessThan(glm::abs(me.position() - position), glm::vec3(kSettled)))) {
        me.setRotation(rotation);
        me.setPosition(position);
        return;
    }
    // A weighted sum of two unit quaternions is generally shorter than one, so it is normalized
    // before use.
    me.setRotation(glm::normalize(from * (1.0f - t) + to * t));
    me.setPosition(glm::mix(me.position(), position, t));
}

// --- ObjectRotate ----------------------------------------------------------------------------

void ObjectRotate::update() {
    const auto& input = engine().input();
    // A resting finger also returns early, which holds the idle spin for as long as the screen is
    // touched.
    if (input.touchCount() > 0) {
        const platform::Touch& touch = input.touches().front();
        if (touch.phase == platform::TouchPhase::Moved) {
            // Ten pixels to the right give 1.0 * -250 * 0.007 = -1.75 degrees.
            x += pointerAxis(input, true) * -250.0f * 0.007f;
            x = ClampXAngle(x, xMinLimit, xMaxLimit);
            transform().setRotation(yawPitch(0.0f, x));
        }
        return;
    }
    platform::Transform& me = transform();
    // Multiplying on the right turns about the object's own up axis; at speed 90 a 0.02 s frame
    // adds 1.8 degrees.
    me.setLocalRotation(
        me.localRotation *
        glm::angleAxis(glm::radians(speed * engine().time().deltaTime()), glm::vec3(0, 1, 0)));
}

}  // namespace game
