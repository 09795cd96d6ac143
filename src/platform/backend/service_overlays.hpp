#pragma once
// The outside services' own screens, drawn by the game over everything (the ads too): the native
// dialogs of our dialog plug-in, its toasts at the bottom of the screen, and the social game
// service's achievements and leaderboard screens. A dialog is modal: while one is up every
// pointer goes to it and the keys do not reach the game; a tap on one of its buttons answers it.
// A service screen covers the game until its close button is tapped. Toasts take no taps.
//
// Laid out on the 1280x720 reference canvas, as widgets and touches are; the desktop draws it
// (drawList) and routes pointers through it before the ads and the widgets.

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

#include "platform/services/dialog_plugin.hpp"
#include "platform/services/local_dialog_plugin.hpp"
#include "platform/services/local_social_service.hpp"
#include "platform/ui/gui.hpp"

namespace platform {
class OutsideServices;
}

namespace platform::backend {

struct DialogLayout {
    struct Choice {
        DialogButton button;
        glm::vec4 box;
        std::string text;
    };
    glm::vec4 box{0.0f};  // the dialog itself; a shade covers the rest of the screen
    NativeDialog dialog;
    std::vector<Choice> choices;  // left to right: neutral, negative, positive (those it has)
};

struct ServiceLayout {
    std::optional<DialogLayout> dialog;
    std::optional<NativeToast> toast;
    glm::vec4 toastBox{0.0f};
    SocialScreen screen = SocialScreen::None;
    glm::vec4 closeButton{0.0f};           // of a service screen
    std::vector<std::string> screenLines;  // what the service screen lists
    std::string screenTitle;
};

class ServiceOverlays {
  public:
    /// Follows what the services show now. Null (or services of other kinds): nothing.
    void update(OutsideServices* services);
    const ServiceLayout& layout() const { return layout_; }
    /// What to draw over everything, bottom first.
    std::vector<gui::Command> drawList() const;

    /// True while a dialog is up: keys and pointers are its alone.
    bool modal() const { return layout_.dialog.has_value(); }
    /// True when a pointer going down at this canvas point is the services' (a dialog or a
    /// service screen takes every pointer).
    bool takesPointer(glm::vec2 canvasPoint) const;
    /// A pointer the services took came up here: a dialog's button answers it, a service
    /// screen's close button closes it. True when it did either.
    bool release(glm::vec2 canvasPoint, OutsideServices* services);

  private:
    ServiceLayout layout_;
};

}  // namespace platform::backend
