#pragma once
// CourseLine: how a course level is best ridden, on its group: the speed to hold from each point
// along the track on. The autopilot rides by it; players never see it.

#include <vector>

#include "platform/core/component.hpp"

namespace game {

class CourseLine : public platform::Behaviour<CourseLine> {
  public:
    struct Mark {
        float x = 0.0f;      // from here along the track (world x) ...
        float speed = 7.0f;  // ... hold this speed (m/s), until the next mark
    };
    std::vector<Mark> marks;  // by x

    /// The speed to hold at `x`: the last mark at or before it (the first one before them all).
    float speedAt(float x) const;
};

}  // namespace game
