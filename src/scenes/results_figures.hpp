#pragma once
// The run's figures on a results panel, each under its caption: "TIME LEFT", "EARNED" and
// "SAVINGS". Both results screens, the numbered levels' and the course's, show them the same way,
// in the middle of the shown panel and above the run's record lines.

#include "platform/core/scene.hpp"

namespace platform {
class GameObject;
}

namespace game {

struct ResultFigures {
    platform::GameObject* time = nullptr;     // "TimeText": the screen writes the seconds left
    platform::GameObject* earning = nullptr;  // "EarningText": the screen writes the earnings
    platform::GameObject* total = nullptr;    // "TotalEarningText": shows the stored total itself
};

/// Adds the three figures with their captions under `parent`.
ResultFigures buildResultFigures(platform::Scene& scene, platform::GameObject& parent);

}  // namespace game
