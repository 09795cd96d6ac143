// Component hooks through an object's life, Refs after destroy and scene loads, kept-alive
// objects, and copies of template trees.

#include <gmock/gmock.h>

#include "platform/core/ref.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/sequence_scheduler.hpp"
#include "probe.hpp"

namespace core_test {
namespace {

using platform::GameObject;
using platform::Ref;
using platform::Scene;
using testing::ElementsAre;
using testing::IsEmpty;
using Hooks = std::vector<std::string>;

// Follows components from awake to onDestroy by comparing the notes that Probes leave with the
// order expected. Most tests build a scene, empty the record with take, make one change, and read
// what that change alone produced; takeLifecycle leaves out the hooks that run every frame. Timing
// matters throughout: showing an object or adding a component runs its hooks inside the call,
// while start, a plain destroy and a scene load wait for a frame. Refs are checked beside the
// hooks, since they have to turn empty when their object goes and point into the copy after
// instantiate.
class Lifecycle : public CoreTest {};

// The entry is taken by value because the coroutine goes on after the caller's statement has
// ended; a reference to a temporary string would dangle by the time the wait is over.
platform::Sequence waitThenNote(double seconds, std::string entry) {
    co_await platform::wait(seconds);
    note(entry);
}

// --- hook order ------------------------------------------------------------------------------

TEST_F(Lifecycle, ActiveObjectRunsAwakeEnableStartThenFrameHooksInFrameOrder) {
    struct Case {
        const char* name;
        double firstFrame;  // real seconds
        Hooks frame1, frame2;
    };
    const Case cases[] = {
        // 1/60 s holds no whole fixed step; the second frame does.
        {"short first frame",
         1.0 / 60,
         {"p:start", "p:update", "p:lateUpdate", "p:onGui"},
         {"p:fixedUpdate", "p:update", "p:lateUpdate", "p:onGui"}},
        // With a fixed step in the first frame, start still comes before fixedUpdate.
        {"first frame with a fixed step",
         0.03,
         {"p:start", "p:fixedUpdate", "p:update", "p:lateUpdate", "p:onGui"},
         {"p:fixedUpdate", "p:update", "p:lateUpdate", "p:onGui"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first frame has to begin with no time carried over towards a fixed step, so each
        // case gets a fresh engine.
        relaunch();
        take();
        openScene("Hooks", [](Scene& s) { addProbe(s, "Bike", "p"); });
        // Both hooks have run by the time openScene returns, before any frame.
        EXPECT_THAT(take(), ElementsAre("p:awake", "p:onEnable"));
        engine().frame(c.firstFrame);
        EXPECT_EQ(take(), c.frame1);
        // Time short of a whole fixed step carries over. Two frames of 1/60 s make 0.033 s, enough
        // for the first step; 0.03 s and then 1/60 s make 0.047 s, which brings the second step
        // after the one already taken.
        engine().frame(1.0 / 60);
        EXPECT_EQ(take(), c.frame2);
    }
}

TEST_F(Lifecycle, HiddenObjectIsNotAwakeUntilShownAndEachShowAndHideRunsEnableOrDisable) {
    struct Case {
        const char* name;
        bool hideParent;  // the probe's object stays active itself, under a hidden parent
    };
    for (const Case c : {Case{"object hidden", false}, Case{"parent hidden", true}}) {
        SCOPED_TRACE(c.name);
        relaunch();
        take();
        GameObject* shown = nullptr;
        openScene(std::string("Hidden ") + c.name, [&](Scene& s) {
            GameObject& panel = s.createObject("PausePanel");
            GameObject& button = addProbe(s, "Resume", "p", &panel).gameObject();
            // In the second case the panel is hidden and the button's own flag stays on, so the
            // probe has to follow the state of its parents as well.
            shown = c.hideParent ? &panel : &button;
            // Hidden while the scene is still being built, before the point where awake would run.
            shown->setActive(false);
        });
        frames(3);
        EXPECT_THAT(take(), IsEmpty()) << "no hook at all while hidden";

        // Showing the object runs awake and onEnable before setActive returns; start waits for the
        // next frame.
        shown->setActive(true);
        EXPECT_THAT(take(), ElementsAre("p:awake", "p:onEnable"));
        frames(2);
        EXPECT_THAT(takeLifecycle(), ElementsAre("p:start"));

        // The second round shows that hiding and showing can be repeated without bringing back
        // awake or start.
        for (int round = 0; round < 2; ++round) {
            shown->setActive(false);
            EXPECT_THAT(take(), ElementsAre("p:onDisable"));
            frames(2);
            EXPECT_THAT(take(), IsEmpty()) << "hidden objects get no frame hooks";
            shown->setActive(true);
            EXPECT_THAT(take(), ElementsAre("p:onEnable")) << "awake and start run once";
            frames(1);
            EXPECT_THAT(takeLifecycle(), IsEmpty());
        }
    }
}

TEST_F(Lifecycle, DisabledComponentIsAwakeButNotEnabledOrStartedUntilEnabled) {
    Probe* probe = nullptr;
    openScene("Disabled", [&](Scene& s) {
        probe = &addProbe(s, "Timer", "p");
        probe->setEnabled(false);
    });
    // Waking depends on the object being active, not on the component being enabled, so a disabled
    // component may rely on awake having run.
    EXPECT_THAT(take(), ElementsAre("p:awake"));
    frames(2);
    EXPECT_THAT(take(), IsEmpty());
    probe->setEnabled(true);
    frames(1);
    EXPECT_THAT(takeLifecycle(), ElementsAre("p:onEnable", "p:start"));
}

TEST_F(Lifecycle, ComponentAddedToALiveActiveObjectWakesAtOnceAndStartsBeforeItsFirstUpdate) {
    Scene& scene = openScene("Live", [](Scene& s) { s.createObject("Vehicle"); });
    frames(1);
    // The object is already live, so the hooks run inside addComponent and the new component is
    // awake when the call returns.
    scene.find("Vehicle")->addComponent<Probe>("late");
    EXPECT_THAT(take(), ElementsAre("late:awake", "late:onEnable"));
    frames(1);
    EXPECT_THAT(takeLifecycle(), ElementsAre("late:start"));
}

TEST_F(Lifecycle, GetOrAddKeepsOneComponentOfAClassHoweverOftenItIsAskedFor) {
    Scene& scene = openScene("Live", [](Scene& s) { s.createObject("Stone"); });
    frames(1);
    GameObject& stone = *scene.find("Stone");
    // The probe is made without a label here, so its notes carry the default one, "probe".
    Probe& first = stone.getOrAddComponent<Probe>();
    EXPECT_THAT(take(), ElementsAre("probe:awake", "probe:onEnable")) << "added, and awake at once";
    Probe& again = stone.getOrAddComponent<Probe>();
    EXPECT_EQ(&first, &again);
    EXPECT_THAT(take(), IsEmpty());
    EXPECT_EQ(stone.getComponents<Probe>().size(), 1u);
}

// --- destroy and Refs ------------------------------------------------------------------------

TEST_F(Lifecycle, DestroyAtEndOfFrameKeepsTheRefValidForTheRestOfThatFrame) {
    struct Case {
        const char* name;
        bool wholeObject;
    };
    for (const Case c : {Case{"object", true}, Case{"component", false}}) {
        SCOPED_TRACE(c.name);
        relaunch();
        take();
        Ref<GameObject> object;
        Ref<Probe> component;
        openScene(std::string("Destroy ") + c.name, [&](Scene& s) {
            // The killer's update runs first, the watcher's lateUpdate later in the same frame.
            Probe& killer = addProbe(s, "Killer", "killer");
            Probe& target = addProbe(s, "Target", "target");
            Probe& watcher = addProbe(s, "Watcher", "watcher");
            object = Ref<GameObject>(target.gameObject());
            component = Ref<Probe>(target);
            // The handlers keep references to object and component, which last for one pass of the
            // loop. No frame may run on this scene after the pass ends, so the next pass starts
            // with relaunch.
            killer.on["update"] = [&, whole = c.wholeObject](Probe&) {
                // Limits the destroy to the second frame, the one measured. Without it the killer
                // would dereference an empty Ref in the third frame.
                if (engine().time().frameCount() != 2) return;
                if (whole)
                    engine().destroy(*object);
                else
                    engine().destroy(*component);
            };
            // Runs after the killer's update in the same frame, so it sees whether the destroy was
            // put off or took effect at once.
            watcher.on["lateUpdate"] = [&](Probe&) {
                note(component ? "watcher:sees target" : "watcher:target gone");
            };
        });
        frames(1);
        take();
        frames(1);
        const Hooks frame2 = take();
        EXPECT_THAT(frame2, testing::Contains("watcher:sees target"));
        EXPECT_THAT(frame2, testing::Not(testing::Contains("watcher:target gone")));
        // The target goes after everything else in the frame.
        ASSERT_GE(frame2.size(), 2u);
        EXPECT_THAT(Hooks(frame2.end() - 2, frame2.end()),
                    ElementsAre("target:onDisable", "target:onDestroy"));
        EXPECT_TRUE(component.empty());
        // Destroying only the component leaves its object alive: the object's Ref stays valid, and
        // getComponent no longer finds the probe.
        EXPECT_EQ(object.empty(), c.wholeObject);
        if (!c.wholeObject) {
            EXPECT_EQ(object->getComponent<Probe>(), nullptr);
        }
        frames(1);
        const Hooks frame3 = take();
        EXPECT_THAT(frame3, testing::Contains("watcher:target gone"));
        EXPECT_THAT(frame3, testing::Not(testing::Contains("target:update")));
    }
}

TEST_F(Lifecycle, DestroyImmediateEmptiesRefsToTheTreeAtOnce) {
    Ref<GameObject> root, child;
    Ref<Probe> childProbe;
    openScene("Immediate", [&](Scene& s) {
        Probe& r = addProbe(s, "Checkpoint", "root");
        childProbe = Ref<Probe>(addProbe(s, "Flag", "child", &r.gameObject()));
        root = Ref<GameObject>(r.gameObject());
        child = Ref<GameObject>(childProbe->gameObject());
    });
    frames(1);
    take();
    // No frame runs between this call and the checks, so the Refs to the root, the child and the
    // child's probe must all be emptied by the call itself.
    engine().destroyImmediate(*root);
    EXPECT_TRUE(root.empty());
    EXPECT_TRUE(child.empty());
    EXPECT_TRUE(childProbe.empty());
    // Every object of the tree is hidden first, then each one goes.
    const Hooks hooks = take();
    ASSERT_EQ(hooks.size(), 4u);
    EXPECT_THAT(Hooks(hooks.begin(), hooks.begin() + 2),
                ElementsAre("root:onDisable", "child:onDisable"));
    // Only the two phases are fixed; which object of the tree is destroyed first is left open.
    EXPECT_THAT(Hooks(hooks.begin() + 2, hooks.end()),
                testing::UnorderedElementsAre("root:onDestroy", "child:onDestroy"));
    EXPECT_EQ(engine().find("Flag"), nullptr);
    frames(2);
    EXPECT_THAT(take(), IsEmpty());
}

TEST_F(Lifecycle, DelayedDestroyWaitsForGameTime) {
    Ref<GameObject> debris;
    openScene("Delayed",
              [&](Scene& s) { debris = Ref<GameObject>(addProbe(s, "Debris", "d").gameObject()); });
    // The delay counts scaled time. 0.9 s pass, then 3 s at scale 0 add nothing, 0.05 s make 0.95
    // and the object is still there, and the last 0.1 s make 1.05 and it goes.
    engine().destroy(*debris, 1.0);
    seconds(0.9);
    EXPECT_FALSE(debris.empty());
    engine().time().setTimeScale(0.0f);
    seconds(3.0);
    EXPECT_FALSE(debris.empty()) << "a frozen clock holds the destroy";
    engine().time().setTimeScale(1.0f);
    seconds(0.05);
    EXPECT_FALSE(debris.empty());
    seconds(0.1);
    EXPECT_TRUE(debris.empty());
    EXPECT_EQ(noted("d:onDestroy"), 1);
}

// onDisable and onDestroy answer an earlier onEnable and awake; an object that was hidden from the
// start had neither, so it goes silently.
TEST_F(Lifecycle, DestroyingANeverShownObjectRunsNoHooks) {
    Ref<GameObject> hidden;
    openScene("Never shown", [&](Scene& s) {
        GameObject& g = addProbe(s, "Hint", "hint").gameObject();
        g.setActive(false);
        hidden = Ref<GameObject>(g);
    });
    engine().destroy(*hidden);
    frames(1);
    EXPECT_TRUE(hidden.empty());
    EXPECT_THAT(take(), IsEmpty());
}

// --- scene loads -----------------------------------------------------------------------------

TEST_F(Lifecycle, EveryRefIntoTheOldSceneIsEmptyAfterAnotherLoads) {
    struct Case {
        const char* name;
        const char* next;  // reloading the same scene also makes new objects
        bool async;
    };
    const Case cases[] = {
        {"direct, other scene", "Menu", false},
        {"direct, same scene", "Track", false},
        {"async, other scene", "Menu", true},
        {"async, same scene", "Track", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        take();
        engine().scenes().registerScene("Menu", [](Scene& s) { addProbe(s, "Start", "menu"); });
        std::vector<Ref<GameObject>> objects;
        std::vector<Ref<Probe>> probes;
        openScene("Track", [&](Scene& s) {
            Probe& root = addProbe(s, "Ramp", "ramp");
            Probe& child = addProbe(s, "Landing", "landing", &root.gameObject());
            // Never shown, so it gets no hooks, yet its Refs must turn empty like the others.
            Probe& hidden = addProbe(s, "Bonus", "bonus");
            hidden.gameObject().setActive(false);
            for (Probe* p : {&root, &child, &hidden}) {
                objects.emplace_back(p->gameObject());
                probes.emplace_back(*p);
            }
        });
        frames(1);
        take();
        // The builder fills the vectors again when "Track" is built anew: keep the first ones.
        const auto oldObjects = objects;
        const auto oldProbes = probes;
        if (c.async) {
            auto op = engine().scenes().loadSceneAsync(c.next);
            // Waits at most 10 frames, so a load that never finishes fails the assertion below
            // instead of hanging the test.
            for (int i = 0; i < 10 && !op->isDone(); ++i) frames(1);
            ASSERT_TRUE(op->isDone());
        } else {
            // The call only asks for the load; the scene changes during the next frame.
            engine().scenes().loadScene(c.next);
            frames(1);
        }
        ASSERT_EQ(engine().scenes().activeName(), c.next);
        for (auto& r : oldObjects) EXPECT_TRUE(r.empty());
        for (auto& r : oldProbes) EXPECT_TRUE(r.empty());
        const Hooks hooks = takeLifecycle();
        EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "ramp:onDestroy"), 1);
        EXPECT_THAT(hooks, testing::Not(testing::Contains("bonus:onDestroy")))
            << "the hidden object never woke";
        if (std::string(c.next) == "Track") {
            GameObject* again = engine().find("Ramp");
            ASSERT_NE(again, nullptr);
            // The new "Ramp" has the old one's name but another handle, so an old Ref cannot come
            // to mean it. Handles are compared because a new object may reuse a freed address.
            EXPECT_NE(again->handle(), oldObjects[0].handle());
        }
    }
}

TEST_F(Lifecycle, KeptAliveObjectsSurviveSceneLoadsWithTheirRefsAndSequences) {
    Ref<GameObject> adsRoot, adsChild, level;
    Ref<Probe> adsProbe;
    engine().scenes().registerScene("Menu", [](Scene& s) { addProbe(s, "Start", "menu"); });
    engine().scenes().registerScene("Track", [](Scene& s) { addProbe(s, "Ramp", "ramp"); });
    openScene("Splash", [&](Scene& s) {
        Probe& ads = addProbe(s, "AdsManager", "ads");
        Probe& banner = addProbe(s, "Banner", "banner", &ads.gameObject());
        banner.gameObject().keepAlive();  // keeping a child keeps its whole tree
        adsRoot = Ref<GameObject>(ads.gameObject());
        adsChild = Ref<GameObject>(banner.gameObject());
        adsProbe = Ref<Probe>(ads);
        level = Ref<GameObject>(addProbe(s, "Logo", "logo").gameObject());
    });
    // keepAlive was called on the banner, the child, and the flag is read here on its parent.
    EXPECT_TRUE(adsRoot->keptAlive());
    // Four single frames follow before the long run, about 0.07 s, so the 0.5 s wait cannot end
    // inside the loop, where take would swallow its note.
    adsProbe->startSequence(waitThenNote(0.5, "ads:waited"));
    frames(1);
    take();

    // "Menu" comes twice, so the kept objects also have to survive a return to a scene that was
    // loaded before.
    for (const char* next : {"Menu", "Track", "Menu"}) {
        SCOPED_TRACE(next);
        engine().scenes().loadScene(next);
        frames(1);
        ASSERT_EQ(engine().scenes().activeName(), next);
        EXPECT_TRUE(level.empty());
        ASSERT_FALSE(adsRoot.empty());
        ASSERT_FALSE(adsChild.empty());
        ASSERT_FALSE(adsProbe.empty());
        // The same pointer is expected, so the object was carried over and not built again under
        // its old name.
        EXPECT_EQ(engine().find("AdsManager"), adsRoot.get());
        EXPECT_EQ(engine().find("Banner"), adsChild.get());
        const Hooks hooks = take();
        EXPECT_THAT(hooks, testing::Contains("ads:update"));
        EXPECT_THAT(hooks, testing::Contains("banner:update"));
        // Being carried over must not look like being hidden: no onDisable may run, not even one
        // followed by a new onEnable.
        for (const char* gone : {"ads:onDisable", "ads:onDestroy", "banner:onDisable"})
            EXPECT_THAT(hooks, testing::Not(testing::Contains(gone)));
    }
    seconds(0.5);
    EXPECT_EQ(noted("ads:waited"), 1) << "its sequence outlived the loads";
}

// --- instantiate -----------------------------------------------------------------------------

/// Fires from the tip of its own tree at something outside it.
class Launcher : public platform::Behaviour<Launcher> {
  public:
    Ref<GameObject> muzzle;  // a child of this tree
    Ref<Probe> muzzleProbe;  // a component in this tree
    Ref<GameObject> target;  // outside the tree
    int power = 0;
    // Written only by awake. It shows whether the Refs already pointed into the copy when that
    // hook ran; if they were remapped later, the copy would record the template here.
    Ref<GameObject> muzzleParentAtAwake;

    void awake() override {
        if (muzzle && muzzle->transform().parent())
            muzzleParentAtAwake = Ref<GameObject>(muzzle->transform().parent()->gameObject());
    }
    // A Ref that may point inside the tree has to be passed to remap, or the copy goes on pointing
    // at the template. Passing one that leads outside, such as target, does no harm, as it keeps
    // its value. muzzleParentAtAwake is left out because awake writes it anew in the copy.
    void remapRefs(const platform::RefRemap& map) override {
        remap(muzzle, map);
        remap(muzzleProbe, map);
        remap(target, map);
    }
};

TEST_F(Lifecycle, InstantiatedCopyPointsIntoItselfAndRunsItsOwnHooks) {
    GameObject* templ = nullptr;
    GameObject* outside = nullptr;
    openScene("Copies", [&](Scene& s) {
        outside = &s.createObject("Goal");
        templ = &s.createObject("Cannon");
        Probe& tip = addProbe(s, "Muzzle", "tip", templ);
        tip.gameObject().transform().setLocalPosition({0, 0, 2});
        Launcher& l = templ->addComponent<Launcher>();
        l.muzzle = Ref<GameObject>(tip.gameObject());
        l.muzzleProbe = Ref<Probe>(tip);
        l.target = Ref<GameObject>(*outside);
        l.power = 7;
    });
    frames(2);
    take();

    GameObject& copy = engine().instantiate(*templ, glm::vec3(10, 0, 0), glm::quat(1, 0, 0, 0));
    // Launcher leaves no notes, so these two come from the copied probe, and they are there before
    // any frame has run.
    EXPECT_THAT(take(), ElementsAre("tip:awake", "tip:onEnable")) << "hooks run for the copy";
    ASSERT_NE(&copy, templ);
    ASSERT_EQ(copy.transform().children().size(), 1u);
    GameObject& copyTip = copy.transform().children()[0]->gameObject();
    Launcher* l = copy.getComponent<Launcher>();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->power, 7);
    EXPECT_EQ(l->muzzle.get(), &copyTip);
    EXPECT_EQ(l->muzzleProbe.get(), copyTip.getComponent<Probe>());
    EXPECT_EQ(l->target.get(), outside) << "a Ref out of the tree is left alone";
    EXPECT_EQ(l->muzzleParentAtAwake.get(), &copy) << "awake already sees the copy's Refs";
    // The tip's local offset (0, 0, 2) is added to the copy's position (10, 0, 0); the quaternion
    // has w = 1 and turns nothing.
    EXPECT_EQ(copyTip.transform().position(), glm::vec3(10, 0, 2));

    frames(1);
    EXPECT_THAT(takeLifecycle(), ElementsAre("tip:start")) << "the copy starts on its own";

    // With the template gone, a Ref that still led into it would be empty, so this confirms that
    // the copy stands on its own.
    engine().destroyImmediate(*templ);
    EXPECT_FALSE(l->muzzle.empty());
    EXPECT_FALSE(l->muzzleProbe.empty());
}

// --- frame passes -----------------------------------------------------------------------------

/// Counts its updates; the hook is overridden here, in a base of the concrete class.
class CountsUpdates : public platform::Component {
  public:
    int updates = 0;
    void update() override { ++updates; }
};
// Behaviour takes the class itself first and then the base to build on, so update reaches this
// class only by inheritance.
class UpdatesFromItsBase final : public platform::Behaviour<UpdatesFromItsBase, CountsUpdates> {};
class NoFrameHooks final : public platform::Behaviour<NoFrameHooks> {};

TEST_F(Lifecycle, FramePassesReachEveryHookAClassOverridesWhereverItIsDeclared) {
    using platform::FrameHook;
    struct Case {
        const char* name;
        // A reference, so the three components have to outlive the table. They belong to no object
        // or scene, so hasFrameHook has to answer from the class alone.
        const platform::Component& component;
        std::vector<FrameHook> hooks;
    };
    const Probe probe;
    const UpdatesFromItsBase fromBase;
    const NoFrameHooks none;
    const Case cases[] = {
        {"every hook",
         probe,
         {platform::kFixedUpdateHook, platform::kUpdateHook, platform::kLateUpdateHook,
          platform::kOnGuiHook}},
        {"update, declared in a base", fromBase, {platform::kUpdateHook}},
        {"none", none, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Goes through every hook, not only those listed, so a class that claims a hook it does
        // not override fails too.
        for (int h = 0; h < platform::kFrameHookCount; ++h) {
            const auto hook = static_cast<FrameHook>(h);
            const bool expected = std::find(c.hooks.begin(), c.hooks.end(), hook) != c.hooks.end();
            EXPECT_EQ(c.component.hasFrameHook(hook), expected) << "hook " << h;
        }
    }

    // And the passes call it, on the original and on a copy.
    GameObject* original = nullptr;
    openScene("Passes", [&](Scene& s) {
        original = &s.createObject("Counter");
        original->addComponent<UpdatesFromItsBase>();
        original->addComponent<NoFrameHooks>();
    });
    // Copied before the first frame, so the original and the copy both go through the same three
    // frames and must both count 3.
    GameObject& copy = engine().instantiate(*original);
    frames(3);
    EXPECT_EQ(original->getComponent<UpdatesFromItsBase>()->updates, 3);
    EXPECT_EQ(copy.getComponent<UpdatesFromItsBase>()->updates, 3);
}

}  // namespace
}  // namespace core_test
