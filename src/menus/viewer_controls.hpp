#pragma once
// The garage viewer: two small controls for looking at the bike on show from all sides, each
// independent of the garage logic.
//
//   PointerEventTrigger  a screen area that turns the first finger's drags into drag and
//                        end-of-drag callbacks (the garage view's full-screen input surface)
//   MouseOrbitScript     on a camera: orbits a target at a fixed distance; drags turn it, and
//                        while nobody drags it turns by `rotateSpeed` degrees a frame
//   ObjectRotate         on the bike itself: a turntable; a moving finger sets its yaw, with no
//                        finger it spins at `speed` degrees a second

#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/transform.hpp"
#include "platform/input/input.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/widgets.hpp"

namespace game {

/// What a drag callback receives (the viewer does not read it).
struct PointerEventData {
    glm::vec2 position{0.0f};  // pixels, origin bottom left
    glm::vec2 delta{0.0f};
};

class PointerEventTrigger : public platform::Behaviour<PointerEventTrigger, platform::Widget> {
  public:
    enum class EventType { Drag, EndDrag };
    struct Entry {
        EventType eventID;
        std::function<void(const PointerEventData&)> callback;
    };
    std::vector<Entry> triggers;

    /// Runs the entries registered for `type` (the frame's touches call this; so can tests).
    void raise(EventType type, const PointerEventData& data);

    void update() override;
    void onDisable() override;

  private:
    bool tracking_ = false;  // the first finger went down on this surface
};

/// The horizontal and vertical pointer axes ("Mouse X", "Mouse Y"): the engine's axis when a
/// backend feeds one, else the first finger's movement this frame, 0.1 a pixel.
float pointerAxis(const platform::Input& input, bool horizontal);

/// One correction each way, then a clamp: below -360 gains 360 once, above 360 loses 360 once.
float clampAngle(float angle, float min, float max);

class MouseOrbitScript : public platform::Behaviour<MouseOrbitScript> {
  public:
    platform::Ref<platform::GameObject> target;
    float distance = 10.0f;
    float lerpSpeed = 15.0f;
    float xSpeed = 250.0f;
    float ySpeed = 120.0f;
    float yMinLimit = 0.0f, yMaxLimit = 0.0f;
    bool isDrag = false;
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 position{0.0f};
    float x = 0.0f;            // yaw, degrees
    float y = 0.0f;            // pitch, degrees
    float rotateSpeed = 0.0f;  // degrees a frame while nobody drags
    platform::Ref<platform::Camera> cam;
    PointerEventData mouseEvent;  // not used

    void start() override;
    void update() override;

    void HandleDragEvent();
    void OnPointerDrag(const PointerEventData& eventData);
    void OnEndDrag(const PointerEventData& eventData);
    static float ClampAngle(float angle, float min, float max) {
        return clampAngle(angle, min, max);
    }
};

class ObjectRotate : public platform::Behaviour<ObjectRotate> {
  public:
    float speed = 0.0f;  // degrees a second about the object's own up axis; sign = direction
    glm::vec2 FirstTouchPos{0.0f}, LastTouchPos{0.0f};  // not used
    float xMinLimit = -360.0f, xMaxLimit = 360.0f;
    float x = 0.0f;

    void update() override;

    static float ClampXAngle(float angle, float min, float max) {
        return clampAngle(angle, min, max);
    }
    /// Reverses the idle spin.
    void rotateRight() { speed = -speed; }
    /// Bound to a button in some layouts; it has no behaviour.
    void rotateLeft() {}
};

/// The rotation with Euler angles (pitch, yaw, 0) in degrees: yaw about world up, then pitch.
glm::quat yawPitch(float pitchDegrees, float yawDegrees);

}  // namespace game
