/*
 * Writes one level's stored positions, texts and render settings into scene objects that the
 * levels share, each time the component is enabled.
 */
#include "course/level_layout.hpp"

namespace game {

// Nothing is put back when the group is hidden; the values stay until another layout or other code
// overwrites them.
void LevelLayout::onEnable() {
    for (const Placement& p : placements) {
        platform::Transform& t = p.object->transform();
        t.setPosition(p.position);
        t.setEulerAngles(p.eulerDegrees);
    }
    for (const Label& l : texts) l.text->text = l.value;
    // The look is optional: an empty reference skips the sky, whereas each placement and label
    // needs its object set.
    if (platform::RenderSettings* settings = look.get()) {
        settings->skyColor = sky.skyColor;
        settings->skyTop = sky.skyTop;
        settings->cloudCover = sky.cloudCover;
        settings->ambient = sky.ambient;
        settings->lightDirection = sky.lightDirection;
        settings->lightColor = sky.lightColor;
        settings->fogColor = sky.fogColor;
        settings->fogStart = sky.fogStart;
        settings->fogEnd = sky.fogEnd;
        settings->backdrop = sky.backdrop;
        settings->backdropColor = sky.backdropColor;
    }
}

}  // namespace game
