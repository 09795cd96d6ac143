#pragma once
// The sting that marks how a run ended, the moment it ends: a fanfare at the finish, a falling
// brass line on a crash, a horn when the time is up. It listens to the run's manager (a level's
// or the course's) through `ending`, which reads how the run first ended ("LevelComplete",
// "Crash", "TimeUp"; empty while it rides), and plays once a run, on its object's AudioSource.

#include <functional>
#include <string>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"

namespace game {

class EndingStings : public platform::Behaviour<EndingStings> {
  public:
    std::function<std::string()> ending;
    platform::ClipRef finish, crash, timeUp;

    void update() override;

  private:
    bool played_ = false;
};

/// Fits the stings of the sound bank onto a run manager's object (which carries the AudioSource
/// they play on), listening to `ending`.
void addEndingStings(platform::GameObject& managerObject, std::function<std::string()> ending);

}  // namespace game
