#pragma once
// CourseSkipOffer: the course's skip button. It freezes the course (the run manager's skip) and
// asks whether to skip the level; yes ends the run as skipped ("LevelSkipped", no earnings) and
// opens the results, which offer the next level; no rides on. There is nothing to skip to on the
// last level, so its button is hidden there.

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"

namespace game {

class CourseSkipOffer : public platform::Behaviour<CourseSkipOffer> {
  public:
    platform::Ref<platform::GameObject> skipButton;
    platform::Ref<platform::GameObject> dialog;

    void start() override;

    // Button operations.
    void offerSkip();
    void SkipLevel();
    void KeepRiding();
};

}  // namespace game
