#pragma once
// A keyframe animation of an object's local position and rotation. It plays while the component
// is enabled (a level's start gate is switched on a few seconds in).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

#include "platform/core/component.hpp"

namespace platform {

struct Keyframe {
    float time = 0.0f;  // seconds from the start of the clip
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class Animation : public Behaviour<Animation> {
  public:
    std::vector<Keyframe> keyframes;  // sorted by time
    bool loop = false;

    float playTime() const { return playTime_; }
    void update() override;

  private:
    float playTime_ = 0.0f;
};

}  // namespace platform
