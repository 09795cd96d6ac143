// Scene loading: when a direct load switches, how an asynchronous load's progress rises, the
// activation flag, build positions, and loads that are refused.

#include <gmock/gmock.h>

#include "platform/base/errors.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_manager.hpp"
#include "probe.hpp"

namespace core_test {
namespace {

using platform::GameObject;
using platform::Ref;
using platform::Scene;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using Hooks = std::vector<std::string>;

// Drives scene switches through the engine and reads the outcome from the shared journal, the
// active scene's name and build position, and the error log. A test calls openMenu() first, which
// leaves one finished frame and an empty journal, then requests a load and steps frames. Where
// loads are refused, held or cancelled, expectMenuStillRuns() checks that the menu goes on
// undisturbed.
class SceneLoading : public CoreTest {
  protected:
    /// Build list: "Splash" (0), "Mainmenu" (1), "Level1" (2); opens "Mainmenu".
    void openMenu() {
        // Build positions follow the order of registration, so reordering these calls breaks the
        // tests that load or compare by number.
        auto& scenes = engine().scenes();
        scenes.registerScene("Splash", [](Scene& s) { addProbe(s, "Logo", "splash"); });
        scenes.registerScene("Mainmenu", [this](Scene& s) {
            Probe& p = addProbe(s, "PlayButton", "menu");
            // The Ref turns empty once the menu's probe is destroyed, which is how tests tell that
            // the old scene has gone.
            menu = Ref<Probe>(p);
        });
        scenes.registerScene("Level1", [](Scene& s) { addProbe(s, "Ramp", "level"); });
        ASSERT_TRUE(scenes.switchNow("Mainmenu"));
        // This is frame 1 and takes the menu past its start hooks, so the first frame a test runs
        // itself is frame 2.
        frames(1);
        take();
    }
    platform::SceneManager& scenes() { return engine().scenes(); }
    /// The menu is still open and running, and nothing else woke; takes the journal.
    void expectMenuStillRuns() {
        EXPECT_EQ(scenes().activeName(), "Mainmenu");
        EXPECT_EQ(scenes().activeBuildIndex(), 1);
        EXPECT_FALSE(menu.empty());
        // take() empties the journal, so the checks below share one copy. At least one frame must
        // have run since the last take, or "menu:update" is missing.
        const Hooks hooks = take();
        EXPECT_THAT(hooks, Contains("menu:update"));
        EXPECT_THAT(hooks, Not(Contains("menu:onDisable")));
        // The double negative means that every entry starts with "menu:"; a single "level:awake"
        // would fail it.
        EXPECT_THAT(hooks, Not(Contains(Not(testing::StartsWith("menu:")))));
    }

    Ref<Probe> menu;
};

TEST_F(SceneLoading, DirectLoadLetsTheFrameFinishInTheOldSceneAndSwitchesAtTheNext) {
    openMenu();
    // The guard requests the load once, in the first frame this test runs.
    menu->on["update"] = [](Probe&) {
        if (platform::engine().time().frameCount() == 2)
            platform::engine().scenes().loadScene("Level1");
    };
    // The probe journals its own "menu:lateUpdate" before running this extra work, so the "in"
    // entry follows it.
    menu->on["lateUpdate"] = [](Probe&) {
        note("menu:in " + platform::engine().scenes().activeName());
    };
    frames(1);
    EXPECT_EQ(scenes().activeName(), "Mainmenu");
    EXPECT_THAT(withoutFixedSteps(take()),
                ElementsAre("menu:update", "menu:lateUpdate", "menu:in Mainmenu", "menu:onGui"));
    frames(1);
    EXPECT_EQ(scenes().activeName(), "Level1");
    EXPECT_EQ(scenes().activeBuildIndex(), 2);
    // takeLifecycle() would keep a "menu:in ..." entry, since "in Mainmenu" is no per-frame hook.
    // Its absence shows that the old menu got no lateUpdate in the switching frame.
    const Hooks next = takeLifecycle();
    EXPECT_THAT(next, ElementsAre("menu:onDisable", "menu:onDestroy", "level:awake",
                                  "level:onEnable", "level:start"));
    EXPECT_TRUE(menu.empty());
}

TEST_F(SceneLoading, AsyncProgressRisesOverSeveralFramesThenSwitches) {
    // Two lengths show that the duration follows asyncLoadFrames and is not fixed.
    for (int loadFrames : {3, 5}) {
        SCOPED_TRACE(loadFrames);
        relaunch();
        openMenu();
        scenes().asyncLoadFrames = loadFrames;
        auto op = scenes().loadSceneAsync("Level1");
        ASSERT_NE(op, nullptr);
        EXPECT_FALSE(op->isDone());
        EXPECT_EQ(op->progress(), 0.0f);
        std::vector<float> before;  // progress seen while not done
        int framesTaken = 0;
        // The cap ends the loop if the load never finishes.
        while (!op->isDone() && framesTaken < 20) {
            frames(1);
            ++framesTaken;
            // The finishing frame is not sampled, so 3 load frames give 2 samples and 5 give 4.
            if (!op->isDone()) {
                before.push_back(op->progress());
                EXPECT_EQ(scenes().activeName(), "Mainmenu");
                EXPECT_THAT(takeLifecycle(), IsEmpty()) << "the new scene sleeps until it switches";
            }
        }
        EXPECT_EQ(framesTaken, loadFrames);
        ASSERT_EQ(before.size(), static_cast<std::size_t>(loadFrames - 1));
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_GT(before[i], 0.0f);
            EXPECT_LT(before[i], 1.0f);
            if (i > 0) {
                EXPECT_GT(before[i], before[i - 1]);
            }
        }
        EXPECT_FALSE(op->failed());
        EXPECT_EQ(op->progress(), 1.0f);
        EXPECT_EQ(scenes().activeName(), "Level1");
        EXPECT_TRUE(menu.empty());
    }
}

TEST_F(SceneLoading, HeldActivationStopsAtNinetyPercentUntilAllowed) {
    openMenu();
    auto op = scenes().loadSceneAsync("Level1");
    // Set before any frame runs, so the load cannot switch before the flag is off.
    op->allowSceneActivation = false;
    // LoadByBuildPosition sees a default load finish within 10 frames, so after 30 only the flag
    // can be holding this one.
    frames(30);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    expectMenuStillRuns();

    // Loading is already complete, so one frame is enough to switch.
    op->allowSceneActivation = true;
    frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(scenes().activeName(), "Level1");
    EXPECT_THAT(takeLifecycle(), Contains("level:awake"));
}

TEST_F(SceneLoading, LoadByBuildPosition) {
    openMenu();
    EXPECT_EQ(scenes().buildIndexOf("Level1"), 2);
    scenes().loadScene(0);
    frames(1);
    EXPECT_EQ(scenes().activeName(), "Splash");
    EXPECT_EQ(scenes().activeBuildIndex(), 0);

    auto op = scenes().loadSceneAsync(2);
    for (int i = 0; i < 10 && !op->isDone(); ++i) frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_EQ(scenes().activeName(), "Level1");
    EXPECT_EQ(scenes().activeBuildIndex(), 2);
    EXPECT_EQ(log_.errors(), 0);
}

TEST_F(SceneLoading, UnknownSceneLogsOneErrorAndChangesNothing) {
    // The direct loads return nothing, so their cases yield a null operation and skip the checks
    // on it.
    struct Case {
        const char* name;
        std::function<std::shared_ptr<platform::AsyncOperation>(platform::SceneManager&)> load;
        const char* error;
    };
    // Positions 0 to 2 exist, so 3 is the first one past the end. "level1" differs from a
    // registered name only in case, which shows that names are matched exactly.
    const Case cases[] = {
        {"direct by name",
         [](auto& s) {
             s.loadScene("Level99");
             return nullptr;
         },
         "Level99"},
        {"direct by position",
         [](auto& s) {
             s.loadScene(17);
             return nullptr;
         },
         "17"},
        {"direct, negative position",
         [](auto& s) {
             s.loadScene(-1);
             return nullptr;
         },
         "-1"},
        {"async by name", [](auto& s) { return s.loadSceneAsync("level1"); }, "level1"},
        {"async by position", [](auto& s) { return s.loadSceneAsync(3); }, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        openMenu();
        log_.clear();
        auto op = c.load(scenes());
        // The error is logged by the call itself, before any frame. The assert also guards the [0]
        // below against an empty list.
        ASSERT_EQ(log_.errors(), 1);
        EXPECT_THAT(errorLines()[0], testing::HasSubstr(c.error));
        if (op) {
            EXPECT_TRUE(op->isDone());
            EXPECT_TRUE(op->failed());
        }
        // Extra frames would reveal a late switch or an error repeated per frame.
        frames(5);
        expectMenuStillRuns();
        EXPECT_EQ(log_.errors(), 1);
    }
}

TEST_F(SceneLoading, BuilderThatThrowsRefusesTheSceneAndTheOldOneStays) {
    struct Case {
        const char* name;
        // Each way of loading reports refusal differently: switchNow() returns false, the async
        // operation fails, and the direct load shows it only in the log.
        std::function<void(platform::SceneManager&)> load;
    };
    const Case cases[] = {
        {"direct", [](auto& s) { s.loadScene("Level2"); }},
        {"async",
         [](auto& s) {
             auto op = s.loadSceneAsync("Level2");
             // The refusal is found while loading, and shows on the operation.
             for (int i = 0; i < 10 && !op->isDone(); ++i) platform::engine().runFrames(1);
             EXPECT_TRUE(op->isDone());
             EXPECT_TRUE(op->failed());
         }},
        {"at once", [](auto& s) { EXPECT_FALSE(s.switchNow("Level2")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        openMenu();
        Ref<GameObject> halfBuilt;
        // The builder writes to halfBuilt by reference, so it may run only during this pass of the
        // loop.
        scenes().registerScene("Level2", [&](Scene& s) {
            // The object is created before the throw, so the refusal has something to clean up.
            halfBuilt = Ref<GameObject>(addProbe(s, "Ramp", "half").gameObject());
            throw platform::SceneDataError("Level2.json: /checkpoints/2/time: not a number");
        });
        log_.clear();
        c.load(scenes());
        // A direct load is acted on in the next frame, so its error needs frames to appear.
        frames(3);
        EXPECT_THAT(errorLines(), ElementsAre(testing::AllOf(
                                      testing::HasSubstr("Level2"),
                                      testing::HasSubstr("/checkpoints/2/time: not a number"))));
        expectMenuStillRuns();  // the half-built scene's probe never ran a hook
        EXPECT_TRUE(halfBuilt.empty()) << "the refused scene's objects are gone";
        EXPECT_EQ(engine().find("Ramp"), nullptr);
    }
}

TEST_F(SceneLoading, CancelledLoadsNeverSwitchAndTheirOperationsReportFailed) {
    openMenu();
    auto async = scenes().loadSceneAsync("Level1");
    frames(1);  // built and under way
    scenes().loadScene("Splash");
    // The cancel must come before the next frame, when the direct load of "Splash" would switch.
    // It drops both pending loads, and the async operation is done at once, so code waiting on
    // isDone() is released.
    scenes().cancelPendingLoads();
    EXPECT_TRUE(async->isDone());
    EXPECT_TRUE(async->failed());
    frames(5);
    expectMenuStillRuns();
}

}  // namespace
}  // namespace core_test
