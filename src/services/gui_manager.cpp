/*
 * Draws five test buttons for the native toasts and dialogs and calls the shared dialog binding
 * when one is pressed. Sizes are measured anew at each drawing, so the layout follows a change of
 * screen size. Answering OK or Yes in these dialogs ends the application, through the binding's
 * positive answer.
 */
#include "services/gui_manager.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/ui/gui.hpp"
#include "services/dialog_binding.hpp"

namespace game {

void GuiManager::measure() {
    const auto& app = platform::engine().app();
    // A 1080 by 1920 screen gives buttons 520 wide and 384 high, with columns at 10 and 540.
    ButtonHeight = static_cast<float>(app.screenHeight / 5);
    ButtonWidth = static_cast<float>(app.screenWidth / 2 - 20);
}

void GuiManager::onGui() {
    measure();
    const float w = ButtonWidth, h = ButtonHeight;
    // The tighter of height and width decides: 520 by 384 gives min(76.8, 23.6), so 23.6. Below
    // 176 pixels of width the floor of 8 applies.
    const float font = std::max(8.0f, std::min(h * 0.2f, w / 22.0f));
    auto button = [&](float x, float y, const char* label) {
        return platform::gui::pixelButton({x, y, w, h}, label, font);
    };
    // The binding's instance must have started; without it a press is one logged fault.
    auto& binding = AndroidDialogAndToastBinding::instance;
    if (button(10, 10, "Short Toast")) binding->toastShort("Test Message");
    if (button(w + 20, 10, "Long Toast")) binding->toastLong("Test Message");
    if (button(10, h + 20, "Dialog Box With One Button"))
        binding->dialogBoxWithOneButton("Test Title", "Test Message", "OK", "", "Tag 001");
    if (button(w + 20, h + 20, "Dialog Box With Two Buttons"))
        binding->dialogBoxWithTwoButtons("Test Title", "Test Message", "Yes", "No",
                                         "test_dialog_icon", "Tag 002");
    if (button(10, 2 * h + 30, "Dialog Box With Three Buttons"))
        binding->dialogBoxWithThreeButtons("Test Title", "Test Message", "Yes", "No", "Neutral",
                                           "test_dialog_icon", "Tag 003");
}

}  // namespace game
