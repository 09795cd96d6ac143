#pragma once
// GuiManager: the developer panel of the native dialogs, one button per operation of the dialog
// binding, drawn with the immediate-mode interface in screen pixels: two columns of buttons half
// the screen wide less 20 pixels and a fifth of its height high, 10 pixels apart.

#include "platform/core/component.hpp"

namespace game {

class GuiManager : public platform::Behaviour<GuiManager> {
  public:
    /// Pixels: the screen height / 5 and the screen width / 2 - 20 (whole-pixel divisions),
    /// worked out when the panel is created and again every time it is drawn.
    float ButtonHeight = 0.0f;
    float ButtonWidth = 0.0f;

    void awake() override { measure(); }
    void onGui() override;

  private:
    void measure();
};

}  // namespace game
