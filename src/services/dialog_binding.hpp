#pragma once
// AndroidDialogAndToastBinding: the game's binding to the native dialog and toast plug-in. It
// shows toasts and dialogs with one, two or three buttons, and hears the answers: the plug-in
// calls pressedPositive, pressedNegative or pressedNeutral on the binding's object by name, with
// the dialog's tag. The positive button ends the application once the listeners have run; the
// other two only tell the listeners and log.
//
// Its state lives in statics, so every caller reaches the same binding. Its object survives
// scene loads, like the ads facade's, and a copy in a scene loaded later removes itself: so the
// operations keep working for the rest of the run and the plug-in's answers always find the
// object they are addressed to. Where no plug-in is wired (an engine without the outside
// services, as in the editor of an engine) every dialog and toast is quietly skipped.

#include <memory>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/services/dialog_plugin.hpp"
#include "services/string_event.hpp"

namespace game {

class AndroidDialogAndToastBinding : public platform::Behaviour<AndroidDialogAndToastBinding> {
  public:
    /// The plug-in's instance and its entry class, taken when the binding starts.
    static std::shared_ptr<platform::DialogPlugin> jo;
    static std::shared_ptr<platform::DialogPluginClass> jc;
    /// The binding that started; empty until one has.
    static platform::Ref<AndroidDialogAndToastBinding> instance;
    static StringEvent pressedPositiveEvent;
    static StringEvent pressedNegativeEvent;
    static StringEvent pressedNeutralEvent;

    void awake() override;
    void start() override;

    void dialogBoxWithThreeButtons(const std::string& title, const std::string& message,
                                   const std::string& positiveButtonText,
                                   const std::string& negativeButtonText,
                                   const std::string& neutralButtonText,
                                   const std::string& iconName, const std::string& Tag);
    void dialogBoxWithTwoButtons(const std::string& title, const std::string& message,
                                 const std::string& positiveButtonText,
                                 const std::string& negativeButtonText, const std::string& iconName,
                                 const std::string& Tag);
    void dialogBoxWithOneButton(const std::string& title, const std::string& message,
                                const std::string& positiveButtonText, const std::string& iconName,
                                const std::string& Tag);
    void toastLong(const std::string& message);
    void toastShort(const std::string& message);

    // The plug-in's answers (sendMessage reaches them by these names).
    void pressedPositive(const std::string& Tag);
    void pressedNegative(const std::string& Tag);
    void pressedNeutral(const std::string& Tag);

    /// A new launch: no binding, no plug-in, no listeners (tests relaunch in one process).
    static void resetStatics();

  private:
    static platform::Ref<AndroidDialogAndToastBinding> kept_;  // the one that survives loads
    bool copy_ = false;  // a later scene's copy, on its way out
};

}  // namespace game
