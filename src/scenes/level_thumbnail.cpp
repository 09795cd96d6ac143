/*
 * Paints a level's ground from the side, pixel by pixel. levelThumbnail chooses the window and the
 * pit floor, then levelSideView samples the track profile once per column and colours that
 * column's rows.
 */
#include "scenes/level_thumbnail.hpp"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

/// The top of the ground at x, or nothing over a gap.
bool groundTop(const TrackProfile& profile, float x, float& y) {
    // Both ends of a run count as ground. An x that no run covers is a gap, and y is then left as
    // it was.
    for (const ProfileRun& run : profile.runs)
        if (x >= run.points.front().x && x <= run.points.back().x) {
            y = profileHeightAt(profile, x);
            return true;
        }
    return false;
}

glm::vec4 opaque(glm::vec3 c) {
    return {glm::clamp(c, 0.0f, 1.0f), 1.0f};
}

}  // namespace

platform::Texture levelSideView(const LevelData& level, const SideViewWindow& window, int width,
                                int height) {
    const TrackProfile profile = levelProfile(level);
    platform::Texture t = platform::Texture::filled(width, height, {0, 0, 0, 1});
    const float perRow = (window.top - window.bottom) / static_cast<float>(height);
    const float perColumn = (window.right - window.left) / static_cast<float>(width);
    for (int px = 0; px < width; ++px) {
        // Samples at the pixel's centre: with 100 columns over 50 m, column 0 looks at 0.25 m.
        const float x = window.left + (static_cast<float>(px) + 0.5f) * perColumn;
        float ground = 0.0f;
        const bool solid = groundTop(profile, x, ground);
        for (int py = 0; py < height; ++py) {
            // Row 0 is the top of the picture, so y falls as py grows.
            const float y = window.top - (static_cast<float>(py) + 0.5f) * perRow;
            const float up = static_cast<float>(py) / static_cast<float>(height);
            glm::vec3 c = glm::mix(level.theme.skyTop, level.theme.sky, up);
            // The track's colour reaches 1.6 rows deep, which makes its line one or two pixels
            // thick.
            if (solid && y <= ground)
                c = ground - y < 1.6f * perRow ? level.theme.track.color : level.theme.earth.color;
            else if (!solid && y <= profile.floor)
                c = level.theme.earth.color * 0.6f;  // the pit's floor under a gap
            t.set(px, py, opaque(c));
        }
    }
    return t;
}

platform::Texture levelThumbnail(const LevelData& level, int width, int height) {
    const TrackProfile profile = levelProfile(level);
    // Some sky over the highest ground and some earth under the lowest; the floor of a pit
    // just inside the picture.
    const float bottom = profile.lowest - 2.5f;
    // Works on a copy because the floor is replaced. It goes two rows above the bottom edge: with
    // heights 0 to 5 and 75 rows, a row is 0.14 m and the floor -2.22.
    LevelData raised = level;
    raised.track.floor =
        bottom + 2.0f * (profile.highest + 3.0f - bottom) / static_cast<float>(height);
    return levelSideView(raised,
                         {.left = profile.runs.front().points.front().x,
                          .right = profile.runs.back().points.back().x,
                          .bottom = bottom,
                          .top = profile.highest + 3.0f},
                         width, height);
}

}  // namespace game
