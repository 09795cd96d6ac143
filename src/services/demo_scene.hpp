#pragma once
// DemoScene: the developer panel of the ads facade, one button per operation, drawn with the
// immediate-mode interface in screen pixels: nine buttons 35 % of the screen wide and 15 % high
// in two columns (at 10 % and 55 % of the width), rows at 5, 22.5, 40, 57.5 and 75 % of the
// height, captions 3.5 % of the screen width high.

#include "platform/core/component.hpp"

namespace game {

class DemoScene : public platform::Behaviour<DemoScene> {
  public:
    void onGui() override;
    /// For a button of the scene: asks the facade for a medium rectangle at the bottom left.
    void ShowRectangleAd();

    /// The caption size of the last drawing, in whole pixels.
    int buttonFontSize() const { return fontSize_; }

  private:
    int fontSize_ = 0;
};

}  // namespace game
