#pragma once
// splash: the first screen of the game. It shows for 4 s of game time, then loads "Mainmenu"
// asynchronously (no loading panel).

#include "platform/core/component.hpp"
#include "platform/core/sequence.hpp"

namespace game {

class splash : public platform::Behaviour<splash> {
  public:
    static constexpr double kShowSeconds = 4.0;

    void start() override;

  private:
    platform::Sequence toMainMenu();
};

}  // namespace game
