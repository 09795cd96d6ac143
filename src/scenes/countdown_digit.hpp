#pragma once
// A countdown digit's own animation: each time its object is shown, the digit pops in large with
// its beep, settles to its size and fades away before the next one, so none stays on screen once
// the ride starts (the last one is left shown by the level's manager). It runs on unscaled time:
// the countdown plays while the game's clock stands still.

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"

namespace game {

class CountdownDigit : public platform::Behaviour<CountdownDigit> {
  public:
    float fontSize = 120.0f;  // the settled size
    float popSeconds = 0.25f;
    float holdSeconds = 0.8f;  // fully seen, from when it is shown
    float fadeSeconds = 0.6f;
    platform::ClipRef beep;  // played on the digit's AudioSource as it shows

    void onEnable() override;
    void update() override;

  private:
    void show();
    float age_ = 0.0f;
};

}  // namespace game
