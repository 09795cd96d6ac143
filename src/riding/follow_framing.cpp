/*
 * Slides the already placed chase camera by two eased offsets, one along world x and one back
 * along the view. The slide does not build up, because chaseStep works out x and z afresh from the
 * target each frame; this step therefore has to run after it.
 */
#include "riding/follow_framing.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "riding/follow_cameras.hpp"
#include "riding/motorcycle_controller.hpp"

namespace game {

void FollowFraming::lateUpdate() {
    auto* chase = gameObject().getComponent<SmoothFollow>();
    platform::GameObject* bike = chase ? chase->target.get() : nullptr;
    const float dt = platform::engine().time().deltaTime();
    if (!bike || dt <= 0.0f) return;
    const glm::vec3 at = bike->transform().position();
    // The first frame has no earlier position, so it counts as standing still.
    const glm::vec3 moved = seen_ ? (at - last_) / dt : glm::vec3(0.0f);
    seen_ = true;
    last_ = at;
    bool inAir = false;
    if (platform::Transform* parent = bike->transform().parent())
        if (auto* rider = parent->gameObject().getComponent<Motorcycle_Controller>())
            inAir = !rider->onGround;
    const float speed = glm::length(moved);
    const float wantAhead = std::clamp(moved.x * lookAheadPerSpeed, -maxLookAhead, maxLookAhead);
    const float wantBack = std::min(speed * zoomPerSpeed + (inAir ? airZoom : 0.0f), maxZoom);
    // The exponential makes the easing cover the same share of the gap per second at any frame
    // rate.
    const float k = 1.0f - std::exp(-settle * dt);
    ahead_ += (wantAhead - ahead_) * k;
    back_ += (wantBack - back_) * k;
    // Along the ground only: the chase camera keeps its own height and heading.
    platform::Transform& cam = transform();
    glm::vec3 view = cam.rotation() * glm::vec3(0, 0, 1);
    view.y = 0.0f;
    view = glm::length(view) > 1e-4f ? glm::normalize(view) : glm::vec3(0, 0, 1);
    cam.setPosition(cam.position() + glm::vec3(ahead_, 0.0f, 0.0f) - view * back_);
}

}  // namespace game
