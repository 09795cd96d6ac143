/*
 * Looks up the riding speed by walking the marks, which must ascend in x.
 */
#include "course/course_line.hpp"

namespace game {

float CourseLine::speedAt(float x) const {
    // Without marks, the default 7 m/s applies.
    if (marks.empty()) return Mark{}.speed;
    float speed = marks.front().speed;
    for (const Mark& m : marks) {
        if (m.x > x) break;
        speed = m.speed;
    }
    return speed;
}

}  // namespace game
