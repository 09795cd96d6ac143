#pragma once
// Full-screen plain panels at the bottom of the widget tree, folded into the 3D pass. A backdrop
// that covers the whole canvas changes every pixel under it the same way (an opaque one replaces
// it, a translucent one blends its colour over it), so instead of blending one more layer over the
// whole window the 3D pass applies that change to each colour it writes: colour × keep + add. A
// translucent panel thus costs nothing, and an opaque one skips the 3D pass for a plain clear.
// Blending commutes with this change, so the picture stays the same (within a step of 8-bit
// rounding).

#include <glm/glm.hpp>

namespace platform::backend {

struct ScreenVeil {
    float keep = 1.0f;    // the share of the scene's colour left
    glm::vec3 add{0.0f};  // what the panels add on top
    /// Nothing of the scene shows: the frame is a clear to `add`.
    bool hidesScene() const { return keep <= 0.0f; }
    /// One more panel of `color`, `alpha` over what the veil gives now.
    void cover(glm::vec3 color, float alpha) {
        add = add * (1.0f - alpha) + color * alpha;
        keep *= 1.0f - alpha;
    }
    glm::vec3 apply(glm::vec3 color) const { return color * keep + add; }
};

}  // namespace platform::backend
