// A level's picture in the level selection: its ground from the side in its theme's colours,
// the sky over it, the pit of a gap left open.

#include <gtest/gtest.h>

#include "scenes/level_thumbnail.hpp"

namespace {

glm::vec3 rgb(const platform::Texture& t, int x, int y) {
    return glm::vec3(t.at(x, y));
}
bool near(glm::vec3 a, glm::vec3 b) {
    return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(0.02f)));
}

TEST(LevelThumbnail, DrawsTheGroundInItsThemeAndLeavesAGapOpen) {
    game::LevelData level;
    level.track.segments = {{.kind = game::TrackSegment::Kind::Flat, .length = 40.0f},
                            {.kind = game::TrackSegment::Kind::Gap, .length = 20.0f},
                            {.kind = game::TrackSegment::Kind::Flat, .length = 15.0f}};
    level.track.runOut = 40.0f;  // the lead-in starts at -15: the picture spans -15 to 100
    level.theme.sky = {0.9f, 0.9f, 1.0f};
    level.theme.skyTop = {0.1f, 0.2f, 0.9f};
    level.theme.track.color = {0.8f, 0.5f, 0.1f};
    level.theme.earth.color = {0.3f, 0.2f, 0.1f};
    const platform::Texture t = game::levelThumbnail(level, 115, 60);
    ASSERT_TRUE(t.valid());
    ASSERT_EQ(t.width, 115);
    EXPECT_TRUE(near(rgb(t, 10, 0), level.theme.skyTop)) << "the sky's top at the top";
    // Over ground (column 25, x 10): sky, then the track's top, then earth to the bottom.
    int top = 0;
    while (top < t.height && !near(rgb(t, 25, top), level.theme.track.color)) ++top;
    ASSERT_LT(top, t.height) << "no track top drawn over ground";
    EXPECT_TRUE(near(rgb(t, 25, t.height - 1), level.theme.earth.color));
    // Over the gap (x 25 to 45; column 50, x 35): no track, sky down to the pit's floor.
    for (int y = 0; y < t.height - 3; ++y)
        EXPECT_FALSE(near(rgb(t, 50, y), level.theme.track.color)) << "row " << y;
    EXPECT_FALSE(near(rgb(t, 50, top + 3), level.theme.earth.color)) << "the gap is filled";
}

}  // namespace
