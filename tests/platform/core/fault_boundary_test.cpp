// The fault boundary: a throwing hook, button operation or message costs one logged error and
// the rest of the game runs on.

#include <gmock/gmock.h>

#include "platform/core/ref.hpp"
#include "platform/core/scene_array.hpp"
#include "platform/services/local_ads_sdk.hpp"
#include "platform/ui/widgets.hpp"
#include "probe.hpp"
#include "support/held_ads.hpp"

namespace core_test {
namespace {

using platform::GameObject;
using platform::Ref;
using platform::Scene;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using Hooks = std::vector<std::string>;

// Raises faults on purpose inside component hooks, button operations, messages and service events,
// and measures what each one costs. A test builds a scene of Probes, hands them the throwing code,
// and drives it with frames, press or sendMessage. It then compares two records: the notes left by
// the code that ran, read with take or noted, and the error lines in the log. Both records add up
// over time, so a test empties them where earlier steps would blur the count.
class FaultBoundary : public CoreTest {};

// The two faults scene content causes most: a Ref whose object is gone, an index past an array.
struct Fault {
    const char* name;
    void (*raise)();
    const char* what;
};
// The tests compare error lines whole, so each text here has to match the thrown message word for
// word. The second row carries its own numbers: index 5 into a vector of 3 entries.
const Fault kFaults[] = {
    {"empty Ref", [] { Ref<GameObject>()->setActive(true); }, "the GameObject reference is empty"},
    {"index out of range",
     [] {
         std::vector<int> points{1, 2, 3};
         platform::sceneAt(points, 5, "points");
     },
     "index 5 is outside points (3 entries)"},
};

// Runs 7 hooks against 2 faults, 14 scenes in all, each under a name of its own.
TEST_F(FaultBoundary, ThrowingHookLogsOneErrorPerCallAndEverythingElseRuns) {
    int sceneNo = 0;
    for (const char* hook :
         {"awake", "onEnable", "start", "fixedUpdate", "update", "lateUpdate", "onGui"}) {
        for (const Fault& fault : kFaults) {
            SCOPED_TRACE(std::string(hook) + ", " + fault.name);
            // The labels are the same in every case, so notes or errors left from the case before
            // would be counted again.
            take();
            log_.clear();
            openScene("Faults" + std::to_string(sceneNo++), [&](Scene& s) {
                Probe& thrower = addProbe(s, "Thrower", "thrower");
                thrower.on[hook] = [raise = fault.raise](Probe&) { raise(); };
                // After the thrower: one on the same object, one on another.
                thrower.gameObject().addComponent<Probe>("sibling");
                addProbe(s, "Other", "other");
            });
            frames(3);  // 2 fixed steps
            // A probe notes a hook before it runs the handler that throws, so this counts the
            // faulted calls too: 1 for awake, 3 for update over the three frames.
            const int calls = noted(std::string("thrower:") + hook);
            ASSERT_GE(calls, 1);
            const std::string expected =
                std::string("Probe on Thrower: ") + hook + ": " + fault.what;
            // One identical line is expected per call: a fault is neither merged with the one
            // before nor logged twice.
            EXPECT_EQ(errorLines(), Hooks(static_cast<std::size_t>(calls), expected));
            // The thrower is held to the same counts as the others: a fault does not switch its
            // component off, and a start that threw is not run again.
            for (const char* label : {"thrower", "sibling", "other"}) {
                EXPECT_EQ(noted(std::string(label) + ":update"), 3) << label;
                EXPECT_EQ(noted(std::string(label) + ":onGui"), 3) << label;
                EXPECT_EQ(noted(std::string(label) + ":start"), 1) << label;
            }
        }
    }
}

TEST_F(FaultBoundary, ButtonBoundToADestroyedComponentLogsTheOperationAndOthersStillRun) {
    Ref<Probe> garage;
    platform::Button* buy = nullptr;
    openScene("Shop", [&](Scene& s) {
        garage = Ref<Probe>(addProbe(s, "Garage", "garage"));
        buy = &s.createObject("BuyButton").addComponent<platform::Button>();
        // The name given here is what the error line shows later; the button itself holds only a
        // Ref, which does not keep the probe alive.
        buy->onClick.add(garage, "BuyVehicle", &Probe::operate);
        buy->onClick.add("after", [] { note("button:after"); });
    });
    frames(1);
    take();
    press("BuyButton");
    EXPECT_THAT(take(), ElementsAre("garage:operate", "button:after"));
    EXPECT_EQ(log_.errors(), 0);

    // A destroy takes effect at the end of a frame, so one frame has to pass before the Ref is
    // empty. The take after it drops that frame's hook notes.
    engine().destroy(garage->gameObject());
    frames(1);
    take();
    press("BuyButton");
    EXPECT_THAT(take(), ElementsAre("button:after"));
    // With the component gone, the line still has its class and the bound operation to go by.
    EXPECT_THAT(errorLines(),
                ElementsAre(testing::AllOf(HasSubstr("Probe"), HasSubstr("BuyVehicle"),
                                           HasSubstr("reference is empty"))));
}

TEST_F(FaultBoundary, ButtonOperationThatThrowsNamesItsComponentObjectAndOperation) {
    platform::Button* retry = nullptr;
    openScene("Results", [&](Scene& s) {
        Probe& menu = addProbe(s, "GameOverMenu", "menu");
        menu.on["operate"] = [](Probe&) { kFaults[1].raise(); };
        retry = &s.createObject("RetryButton").addComponent<platform::Button>();
        retry->onClick.add(Ref<Probe>(menu), "Retry", &Probe::operate);
    });
    // Pressed twice to show that an operation which threw stays bound: the second press runs it
    // and logs it again.
    press("RetryButton");
    press("RetryButton");
    EXPECT_THAT(errorLines(),
                Hooks(2, std::string("Probe on GameOverMenu: Retry: ") + kFaults[1].what));
    frames(1);
    EXPECT_EQ(noted("menu:update"), 1);
}

TEST_F(FaultBoundary, SendMessageReachesTheNamedOperationOnEveryComponentOfTheObject) {
    openScene("Ads", [&](Scene& s) {
        Probe& listener = addProbe(s, "AdsListener", "first");
        listener.gameObject().addComponent<Probe>("second");
        listener.gameObject().addComponent<Probe>("deaf");  // has no such operation
        // The component called "deaf" gets no handler, so the send below reaches 2 of the 3
        // components and logs nothing for the third.
        for (Probe* p : listener.gameObject().getComponents<Probe>()) {
            if (p->label == "deaf") continue;
            p->onMessage("OnRewardedClosed", [p](const std::string& text) {
                note(p->label + ":OnRewardedClosed " + text);
            });
        }
        Probe& hidden = addProbe(s, "HiddenListener", "hidden");
        hidden.onMessage("OnRewardedClosed", [](const std::string&) { note("hidden:reached"); });
        hidden.gameObject().setActive(false);
    });
    take();
    EXPECT_EQ(engine().sendMessage("AdsListener", "OnRewardedClosed", "coins=50"), 2);
    EXPECT_THAT(take(),
                ElementsAre("first:OnRewardedClosed coins=50", "second:OnRewardedClosed coins=50"));
    EXPECT_EQ(log_.errors(), 0);

    struct Case {
        const char* object;
        const char* operation;
        const char* mentioned;
    };
    // Each miss returns 0 and logs one error naming the part that was not found: the operation
    // when the object exists, otherwise the object.
    const Case misses[] = {
        {"AdsListener", "OnInterstitialClosed", "OnInterstitialClosed"},
        {"NoSuchObject", "OnRewardedClosed", "NoSuchObject"},
        {"HiddenListener", "OnRewardedClosed", "HiddenListener"},  // inactive objects are not found
    };
    for (const Case& c : misses) {
        SCOPED_TRACE(std::string(c.object) + "." + c.operation);
        log_.clear();
        EXPECT_EQ(engine().sendMessage(c.object, c.operation), 0);
        EXPECT_THAT(errorLines(), ElementsAre(HasSubstr(c.mentioned)));
        EXPECT_THAT(take(), testing::IsEmpty());
    }
}

TEST_F(FaultBoundary, MessageHandlerThatThrowsLogsOneError) {
    openScene("Ads", [&](Scene& s) {
        Probe& listener = addProbe(s, "AdsListener", "listener");
        listener.onMessage("OnRewardedClosed", [](const std::string&) { kFaults[0].raise(); });
    });
    // The result counts handlers reached, not handlers that finished, so one that throws still
    // makes it 1.
    EXPECT_EQ(engine().sendMessage("AdsListener", "OnRewardedClosed"), 1);
    EXPECT_THAT(errorLines(), ElementsAre(std::string("Probe on AdsListener: OnRewardedClosed: ") +
                                          kFaults[0].what));
}

TEST_F(FaultBoundary, ServiceEventListenerThatThrowsCostsOneErrorAndTheGameGoesOn) {
    openScene("Menu", [&](Scene& s) { addProbe(s, "Menu", "menu"); });
    auto& sdk = dynamic_cast<platform::LocalAdsSdk&>(engine().ads());
    sdk.settings.loadDelaySeconds = 0.0;
    testing_support::HeldAds ads(sdk);
    // Raises before it notes, so the banner event leaves only an error and the interstitial event
    // only a note.
    ads.onEvent = [](const std::string& e) {
        if (e == "banner loaded") kFaults[0].raise();
        note("listener:" + e);
    };
    ads.loadBanner();
    ads.loadInterstitial();
    frames(3);
    // No component owns this listener, so the line starts with the service instead of a class and
    // object name.
    EXPECT_THAT(errorLines(),
                ElementsAre(std::string("ads SDK: service event: ") + kFaults[0].what));
    EXPECT_EQ(noted("listener:interstitial loaded"), 1) << "the next event is still delivered";
    EXPECT_EQ(noted("menu:update"), 3);
}

}  // namespace
}  // namespace core_test
