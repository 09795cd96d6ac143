// Our own dialog plug-in: dialogs stand until answered (the newest answers first), an answer goes
// to the named object by sendMessage at the start of the next frame, a button a dialog does not
// have answers nothing, and toasts stand one after another for their time.

#include <gtest/gtest.h>

#include "platform/core/game_object.hpp"
#include "platform/services/local_dialog_plugin.hpp"
#include "support/test_engine.hpp"

namespace {

using platform::DialogButton;
using platform::LocalDialogPlugin;

/// Hears the plug-in's answers, as the binding's object would.
class Listener : public platform::Behaviour<Listener> {};

// Each answer the Listener hears is recorded as the message name, a space and the dialog's tag, so
// a positive press on a dialog tagged T1 reads "pressedPositive T1".
class LocalDialogs : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        openScene("Dialogs", [this](platform::Scene& s) {
            auto& c = s.createObject("Listener").addComponent<Listener>();
            // Each handler captures op by value and so keeps its own message name after the loop
            // moves on; a reference would refer to a variable that is gone by then.
            for (const char* op : {"pressedPositive", "pressedNegative", "pressedNeutral"})
                c.onMessage(op, [this, op](const std::string& tag) {
                    heard.push_back(std::string(op) + " " + tag);
                });
        });
        // This has to match the name given to createObject above, because an answer finds its
        // receiver by name.
        plugin->setObjectName("Listener");
    }
    std::shared_ptr<LocalDialogPlugin> plugin = std::make_shared<LocalDialogPlugin>();
    std::vector<std::string> heard;
};

TEST_F(LocalDialogs, EachButtonAnswersByNameAtTheNextFrame) {
    struct Case {
        DialogButton button;
        const char* heard;
    };
    for (const Case c : {Case{DialogButton::Positive, "pressedPositive T3"},
                         Case{DialogButton::Negative, "pressedNegative T3"},
                         Case{DialogButton::Neutral, "pressedNeutral T3"}}) {
        SCOPED_TRACE(c.heard);
        heard.clear();
        plugin->dialogBoxWithThreeButtons("Title", "Message", "Yes", "No", "Later", "", "T3");
        // A press takes the dialog down at once, while its answer waits for the frame. The checks
        // before and after frames(1) hold these two moments apart.
        ASSERT_TRUE(plugin->press(c.button));
        EXPECT_TRUE(heard.empty()) << "never from inside the press";
        EXPECT_EQ(plugin->dialogShown(), nullptr);
        frames(1);
        // Comparing the whole list also catches an answer delivered twice, not just a wrong one.
        EXPECT_EQ(heard, std::vector<std::string>{c.heard});
    }
}

TEST_F(LocalDialogs, NewestDialogAnswersFirstAndMissingButtonsAnswerNothing) {
    plugin->dialogBoxWithOneButton("First", "m", "OK", "", "T1");
    plugin->dialogBoxWithTwoButtons("Second", "m", "Yes", "No", "test_dialog_icon", "T2");
    ASSERT_NE(plugin->dialogShown(), nullptr);
    EXPECT_EQ(plugin->dialogShown()->tag, "T2");
    EXPECT_EQ(plugin->dialogShown()->icon, "test_dialog_icon");
    // A refused press leaves the dialog standing, so the Negative press that follows still reaches
    // T2.
    EXPECT_FALSE(plugin->press(DialogButton::Neutral)) << "a two-button dialog has no neutral";
    EXPECT_TRUE(plugin->press(DialogButton::Negative));
    EXPECT_EQ(plugin->dialogShown()->tag, "T1");
    EXPECT_FALSE(plugin->press(DialogButton::Negative));
    EXPECT_TRUE(plugin->press(DialogButton::Positive));
    // Both answers were given within one frame, and one frame delivers both, in the order of the
    // presses.
    frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"pressedNegative T2", "pressedPositive T1"}));
}

TEST_F(LocalDialogs, AnUnknownIconShowsNoneAndSaysSo) {
    plugin->dialogBoxWithOneButton("T", "m", "OK", "no_such_icon", "T9");
    EXPECT_EQ(plugin->dialogShown()->icon, "");
    EXPECT_TRUE(log_.contains("Dialogs", "no icon named 'no_such_icon'"));
}

TEST_F(LocalDialogs, AnAnswerWithNoObjectNamedGoesNowhereAndSaysSo) {
    LocalDialogPlugin unnamed;
    unnamed.dialogBoxWithOneButton("T", "m", "OK", "", "T1");
    // The press succeeds because the button exists. Whether there is a receiver matters later, at
    // delivery, where the log line is written.
    EXPECT_TRUE(unnamed.press(DialogButton::Positive));
    frames(1);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(log_.contains("Dialogs", "no object was named"));
}

// The time passed to update is a running clock, not a step. The long toast stands from 0.0 to 3.5;
// the short one starts at 3.5 and is gone at 5.5, two seconds later.
TEST(LocalDialogPlugin, ToastsStandOneAfterAnotherForTheirTime) {
    LocalDialogPlugin plugin;
    plugin.update(0.0);
    plugin.toastLong("long one");
    plugin.toastShort("short one");
    plugin.update(3.4);
    ASSERT_NE(plugin.toastShown(), nullptr);
    EXPECT_EQ(plugin.toastShown()->message, "long one");
    plugin.update(3.5);
    ASSERT_NE(plugin.toastShown(), nullptr);
    EXPECT_EQ(plugin.toastShown()->message, "short one") << "its turn starts now";
    plugin.update(5.4);
    EXPECT_NE(plugin.toastShown(), nullptr);
    plugin.update(5.5);
    EXPECT_EQ(plugin.toastShown(), nullptr);
}

}  // namespace
