#pragma once
// The riding camera's framing on top of the chase camera on the same object: it moves the chase
// camera's picture ahead in the direction the bike travels, so the player sees what is coming,
// and pulls back with speed and while the bike is in the air, so a jump's landing stays in view.
// It only slides the camera sideways along the ground, after the chase camera has placed it.

#include <glm/glm.hpp>

#include "platform/core/component.hpp"

namespace game {

class FollowFraming : public platform::Behaviour<FollowFraming> {
  public:
    float lookAheadPerSpeed = 0.12f;  // metres ahead for each metre a second of travel
    float maxLookAhead = 2.5f;
    float zoomPerSpeed = 0.08f;  // metres back for each metre a second
    float airZoom = 1.5f;        // metres back while neither wheel touches the ground
    float maxZoom = 3.5f;
    float settle = 1.6f;  // how quickly (1/s) the framing follows what it wants

    void lateUpdate() override;
    glm::vec2 framing() const { return {ahead_, back_}; }

  private:
    bool seen_ = false;
    glm::vec3 last_{0.0f};
    float ahead_ = 0.0f, back_ = 0.0f;
};

}  // namespace game
