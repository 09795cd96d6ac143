#pragma once
// The native dialog and toast plug-in, as the game's binding calls it: the plug-in's own method
// names, with their string arguments in this order. The plug-in answers a dialog the way a
// phone's plug-in does: by sendMessage on the object whose name it was given with setObjectName,
// to the operation named after the button pressed ("pressedPositive", "pressedNegative",
// "pressedNeutral"), with the dialog's tag as the one argument.

#include <memory>
#include <string>

namespace platform {

class DialogPlugin {
  public:
    virtual ~DialogPlugin() = default;

    /// The object the answers go to.
    virtual void setObjectName(const std::string& name) = 0;
    virtual void dialogBoxWithThreeButtons(const std::string& title, const std::string& message,
                                           const std::string& positiveButtonText,
                                           const std::string& negativeButtonText,
                                           const std::string& neutralButtonText,
                                           const std::string& iconName, const std::string& tag) = 0;
    virtual void dialogBoxWithTwoButtons(const std::string& title, const std::string& message,
                                         const std::string& positiveButtonText,
                                         const std::string& negativeButtonText,
                                         const std::string& iconName, const std::string& tag) = 0;
    virtual void dialogBoxWithOneButton(const std::string& title, const std::string& message,
                                        const std::string& positiveButtonText,
                                        const std::string& iconName, const std::string& tag) = 0;
    virtual void toastLong(const std::string& message) = 0;
    virtual void toastShort(const std::string& message) = 0;

    /// Once a frame (unscaled seconds since launch): toasts run out.
    virtual void update(double /*unscaledTime*/) {}
    /// True while one of its dialogs is on screen (the engine keeps the player's devices from
    /// the game meanwhile: a dialog is modal).
    virtual bool dialogUp() const { return false; }
};

/// The plug-in's entry class: it hands out the plug-in's one instance.
class DialogPluginClass {
  public:
    virtual ~DialogPluginClass() = default;
    virtual std::shared_ptr<DialogPlugin> getInstance() = 0;
};

/// The buttons of a dialog, as the answers name them.
enum class DialogButton { Positive, Negative, Neutral };

/// "pressedPositive", "pressedNegative", "pressedNeutral".
const char* answerOperation(DialogButton button);

/// Hands a press of `button` on the dialog tagged `tag` to the object `objectName`, as the
/// plug-in does: by sendMessage at the start of the next frame (at once without an engine).
void sendDialogAnswer(const std::string& objectName, DialogButton button, const std::string& tag);

}  // namespace platform
