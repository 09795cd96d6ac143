#pragma once
// LevelInfo: one course level of the course scene, as the scene fills it: its group's checkpoint
// zones and end volume, its time limit and the stunt points it asks for.

#include <string>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"

namespace game {

struct LevelInfo {
    using ObjectRef = platform::Ref<platform::GameObject>;

    std::string levelno;   // the level's label; the game does not read it
    ObjectRef startPoint;  // not read by the game
    /// The checkpoint zones (tag "CheckPoint") in riding order: entry 0 shown with the level, the
    /// others hidden until the zone before them is passed.
    std::vector<ObjectRef> checkPoints;
    /// The end volume (tag "EndPoint"), hidden until the last zone is passed. Its parent is the
    /// level's group, which the run manager shows.
    ObjectRef EndPoint;
    float levelTime = 0.0f;  // seconds
    int levelscore = 0;      // stunt points needed at the end volume
};

}  // namespace game
