// The native dialog binding: each dialog and toast goes to the plug-in by its own method with its
// strings in order, the plug-in learns the binding's object name at start, each answer tells its
// listeners with the dialog's tag and logs it, the positive one then ends the application, and
// the binding (and so its answers) lasts the whole run.

#include <gmock/gmock.h>

#include "platform/services/local_dialog_plugin.hpp"
#include "services_fixture.hpp"

namespace {

using game::AndroidDialogAndToastBinding;
using platform::ScriptedDialogPlugin;
using testing::ElementsAre;

// Drives the binding through scenes opened by the fixture, with the scripted plug-in in the
// device's place. A test either calls the binding and reads the plug-in's recorded calls, or has
// the plug-in answer, runs a frame and then looks at the listeners, the log and the quit flag. The
// instance, the plug-in handle and the three button events are static, so they are shared by all
// scenes of a run and a scene must be open before the binding is used. The last test swaps the
// scripted plug-in for the local one.
class DialogBinding : public services_testing::ServicesTest {
  protected:
    AndroidDialogAndToastBinding& binding() { return *AndroidDialogAndToastBinding::instance; }
};

TEST_F(DialogBinding, StartNamesItsObjectToThePlugin) {
    // The instance is static, so this also fails if a binding of an earlier test in the same
    // process is still held there.
    EXPECT_FALSE(AndroidDialogAndToastBinding::instance) << "empty before any binding started";
    open("Dialogs");
    ASSERT_TRUE(AndroidDialogAndToastBinding::instance);
    // ElementsAre compares the whole list, so a further call at start fails too. "NativeDialogs"
    // is the name the fixture gives the binding's object.
    EXPECT_THAT(dialogs->calls,
                ElementsAre(ScriptedDialogPlugin::Call{"setObjectName", "NativeDialogs"}));
    EXPECT_EQ(AndroidDialogAndToastBinding::jo, dialogs);
}

TEST_F(DialogBinding, EachOperationCallsThePluginMethodOfItsNameWithItsStringsInOrder) {
    open("Dialogs");
    // Drops the setObjectName call made at start, which would otherwise stand at the head of the
    // exact list below.
    dialogs->calls.clear();
    binding().dialogBoxWithThreeButtons("T", "M", "Yes", "No", "Neutral", "icon", "Tag 3");
    binding().dialogBoxWithTwoButtons("T", "M", "Yes", "No", "icon", "Tag 2");
    // The empty fourth string has to arrive as an empty string; were it left out, the tag would
    // move up one place.
    binding().dialogBoxWithOneButton("T", "M", "OK", "", "Tag 1");
    binding().toastLong("long");
    binding().toastShort("short");
    using Call = ScriptedDialogPlugin::Call;
    EXPECT_THAT(dialogs->calls,
                ElementsAre(Call{"dialogBoxWithThreeButtons", "T", "M", "Yes", "No", "Neutral",
                                 "icon", "Tag 3"},
                            Call{"dialogBoxWithTwoButtons", "T", "M", "Yes", "No", "icon", "Tag 2"},
                            Call{"dialogBoxWithOneButton", "T", "M", "OK", "", "Tag 1"},
                            Call{"toastLong", "long"}, Call{"toastShort", "short"}));
}

TEST_F(DialogBinding, AnswersTellTheirListenersLogAndOnlyThePositiveOneQuits) {
    struct Case {
        platform::DialogButton button;
        game::StringEvent* event;
        const char* log;
        bool quits;
    };
    // Positive stands last because its quit request stays set: nothing in the loop resets it, so a
    // case after it would find quitRequested() true where it expects false.
    const Case cases[] = {
        {platform::DialogButton::Neutral, &AndroidDialogAndToastBinding::pressedNeutralEvent,
         "pressedNeutral Tag 003", false},
        {platform::DialogButton::Negative, &AndroidDialogAndToastBinding::pressedNegativeEvent,
         "pressedNegative Tag 003", false},
        {platform::DialogButton::Positive, &AndroidDialogAndToastBinding::pressedPositiveEvent,
         "pressedPositive Tag 003", true},
    };
    open("Dialogs");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        std::vector<std::string> heard;
        // Starts as true so that a listener that never ran cannot pass for one that ran before the
        // quit. The listener overwrites it with the flag as it stood at that moment.
        bool quitWhenHeard = true;
        const auto token = c.event->subscribe([&](const std::string& tag) {
            heard.push_back(tag);
            quitWhenHeard = engine().app().quitRequested();
        });
        // A listener of another button hears nothing.
        auto& other = c.event == &AndroidDialogAndToastBinding::pressedPositiveEvent
                          ? AndroidDialogAndToastBinding::pressedNeutralEvent
                          : AndroidDialogAndToastBinding::pressedPositiveEvent;
        // For Neutral and Negative the other event is the positive one, for Positive it is the
        // neutral one, so it is never the event under test.
        int otherHeard = 0;
        const auto otherToken = other.subscribe([&](const std::string&) { ++otherHeard; });
        dialogs->answer(c.button, "Tag 003");
        frames(1);
        EXPECT_THAT(heard, ElementsAre("Tag 003"));
        EXPECT_FALSE(quitWhenHeard) << "the listeners run first";
        EXPECT_EQ(otherHeard, 0);
        EXPECT_TRUE(log_.contains("Dialogs", c.log));
        EXPECT_EQ(engine().app().quitRequested(), c.quits);
        // Both listeners hold references to locals of this pass while the events are static. Left
        // subscribed, they would be called in the next pass with those locals gone.
        c.event->unsubscribe(token);
        other.unsubscribe(otherToken);
    }
}

TEST_F(DialogBinding, AListenerThatThrowsDoesNotKeepThePositiveButtonFromQuitting) {
    open("Dialogs");
    AndroidDialogAndToastBinding::pressedPositiveEvent.subscribe(
        [](const std::string&) { throw std::runtime_error("listener broke"); });
    dialogs->answer(platform::DialogButton::Positive, "Tag 001");
    frames(1);
    // Exactly one error: the exception is caught and logged once, and it reaches neither the test
    // nor the step that quits.
    EXPECT_EQ(log_.errors(), 1);
    EXPECT_TRUE(engine().app().quitRequested());
}

TEST_F(DialogBinding, AnUnsubscribedListenerHearsNoMore) {
    open("Dialogs");
    int heard = 0;
    auto& event = AndroidDialogAndToastBinding::pressedNegativeEvent;
    const auto token = event.subscribe([&](const std::string&) { ++heard; });
    EXPECT_TRUE(event.hasListeners());
    event.unsubscribe(token);
    // False after removing the one listener, which also shows that the binding itself does not
    // subscribe to its own event.
    EXPECT_FALSE(event.hasListeners());
    dialogs->answer(platform::DialogButton::Negative, "Tag 002");
    frames(1);
    EXPECT_EQ(heard, 0);
    // The log line does not depend on a listener: it is written with none subscribed.
    EXPECT_TRUE(log_.contains("Dialogs", "pressedNegative Tag 002"));
}

TEST_F(DialogBinding, OutlastsItsSceneSoAnswersStillArrive) {
    // This scene has no service objects, so a binding found while it is active can only be the one
    // kept from "Dialogs".
    engine().scenes().registerScene("Elsewhere", [](platform::Scene&) {});
    open("Dialogs");
    const auto first = AndroidDialogAndToastBinding::instance;
    // The first trip leaves the binding's scene, the second loads it again and so builds a second
    // binding; the static instance must be the first one after both.
    for (const char* next : {"Elsewhere", "Dialogs"}) {
        engine().scenes().loadScene(next);
        frames(2);
        EXPECT_EQ(AndroidDialogAndToastBinding::instance, first) << next;
    }
    int bindings = 0;
    // Both scenes are counted because the survivor need not live in the active one. Destroyed
    // objects are passed over, as they may still be listed.
    for (auto* scene : {&engine().scenes().active(), &engine().scenes().persistent()})
        for (auto& o : scene->objects())
            if (!o->destroyed() && o->getComponent<AndroidDialogAndToastBinding>()) ++bindings;
    EXPECT_EQ(bindings, 1) << "the copy of a scene loaded again removes itself";
    dialogs->answer(platform::DialogButton::Neutral, "Tag 003");
    frames(1);
    EXPECT_TRUE(log_.contains("Dialogs", "pressedNeutral Tag 003"));
}

TEST_F(DialogBinding, WithoutAPluginEveryDialogAndToastIsQuietlySkipped) {
    // Has to come before open(): the binding takes its plug-in when it starts, and the fixture's
    // constructor has already installed a scripted one.
    engine().setServices(nullptr);
    open("Dialogs");
    ASSERT_TRUE(AndroidDialogAndToastBinding::instance);
    binding().toastShort("nobody sees this");
    binding().dialogBoxWithOneButton("T", "M", "OK", "", "Tag 001");
    EXPECT_EQ(log_.errors(), 0);
    EXPECT_FALSE(AndroidDialogAndToastBinding::jo);
}

// The whole way round with our own plug-in: shown, pressed, answered by name.
class DialogBindingWithOurPlugin : public testing_support::EngineTest {};

// Built on the plain engine fixture, so the scripted plug-in is not installed. The frame that
// open() would run is run by hand here.
TEST_F(DialogBindingWithOurPlugin, APressOnTheShownDialogReachesTheBinding) {
    openScene("Dialogs", services_testing::addServiceObjects);
    frames(1);
    AndroidDialogAndToastBinding::instance->dialogBoxWithTwoButtons("T", "M", "Yes", "No", "",
                                                                    "Tag 002");
    auto plugin =
        std::dynamic_pointer_cast<platform::LocalDialogPlugin>(AndroidDialogAndToastBinding::jo);
    // The cast gives null for any other kind of plug-in, so the test stops here before the pointer
    // is used.
    ASSERT_TRUE(plugin);
    ASSERT_NE(plugin->dialogShown(), nullptr);
    // Only the button is passed, so the "Tag 002" in the log must have come from the dialog being
    // shown.
    plugin->press(platform::DialogButton::Negative);
    frames(1);
    EXPECT_TRUE(log_.contains("Dialogs", "pressedNegative Tag 002"));
    EXPECT_FALSE(engine().app().quitRequested());
}

}  // namespace
