// Timed sequences: where in the frame each kind of wait resumes, game time versus frames, and
// when a sequence stops with its component or object.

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
using platform::Sequence;
using testing::ElementsAre;
using testing::IsEmpty;
using Hooks = std::vector<std::string>;

class Sequences : public CoreTest {
  protected:
    /// A scene with one probe "p" on "Countdown" under "Hud"; returns the probe.
    Probe& openCountdown() {
        Probe* probe = nullptr;
        openScene("Countdown", [&](Scene& s) {
            GameObject& hud = s.createObject("Hud");
            probe = &addProbe(s, "Countdown", "p", &hud);
        });
        frames(1);  // past start
        take();
        return *probe;
    }

    std::size_t running() { return engine().sequences().running(); }
};

Sequence waitThenNote(double seconds) {
    note("seq:begin");
    co_await platform::wait(seconds);
    note("seq:end");
}

Sequence frameSteps() {
    note("seq:begin");
    co_await platform::nextFrame();
    note("seq:nextFrame");
    co_await platform::endOfFrame();
    note("seq:endOfFrame");
    co_await platform::nextFrame();
    note("seq:nextFrame again");
}

TEST_F(Sequences, WaitCountsGameTimeAndFreezesAtTimeScaleZero) {
    Probe& p = openCountdown();
    p.startSequence(waitThenNote(1.0));
    EXPECT_THAT(take(), ElementsAre("seq:begin")) << "the first step runs at once";
    seconds(0.5);
    engine().time().setTimeScale(0.0f);
    seconds(5.0);
    EXPECT_EQ(noted("seq:end"), 0) << "frozen while the clock stands";
    engine().time().setTimeScale(1.0f);
    seconds(0.4);
    EXPECT_EQ(noted("seq:end"), 0);
    seconds(0.2);
    EXPECT_EQ(noted("seq:end"), 1);
    EXPECT_EQ(running(), 0u);
}

TEST_F(Sequences, EndOfFrameResumesAfterOnGuiAndNextFrameInTheNextFramesPass) {
    // Frame waits count frames, not game time: a stopped clock does not hold them.
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        relaunch();
        Probe& p = openCountdown();
        engine().time().setTimeScale(scale);
        p.on["update"] = [](Probe& self) {
            if (platform::engine().time().frameCount() == 2) self.startSequence(frameSteps());
        };
        // Started from update: the same frame's pass does not count as the next frame.
        frames(1);
        EXPECT_THAT(withoutFixedSteps(take()),
                    ElementsAre("p:update", "seq:begin", "p:lateUpdate", "p:onGui"));
        frames(1);
        EXPECT_THAT(
            withoutFixedSteps(take()),
            ElementsAre("p:update", "seq:nextFrame", "p:lateUpdate", "p:onGui", "seq:endOfFrame"));
        frames(1);
        EXPECT_THAT(withoutFixedSteps(take()),
                    ElementsAre("p:update", "seq:nextFrame again", "p:lateUpdate", "p:onGui"));
        EXPECT_EQ(running(), 0u);
    }
}

TEST_F(Sequences, EndOfFrameStepsRunBeforeTheFramesDestroyedObjectsGo) {
    // Frame step 8 in order: end-of-frame steps first, then this frame's destroys. A step still
    // sees what was destroyed this frame, and a component destroyed this frame finishes its own
    // end-of-frame step.
    Ref<GameObject> target;
    openScene("Teardown", [&](Scene& s) {
        Probe& killer = addProbe(s, "Killer", "killer");
        Probe& victim = addProbe(s, "Target", "target");
        Probe& watcher = addProbe(s, "Watcher", "watcher");
        target = Ref<GameObject>(victim.gameObject());
        killer.on["update"] = [&](Probe&) {
            if (engine().time().frameCount() == 2) engine().destroy(*target);
        };
        auto atFrameEnd = [&](Probe& self) {
            if (engine().time().frameCount() != 2) return;
            self.startSequence([](Probe* me, Ref<GameObject>* other) -> Sequence {
                co_await platform::endOfFrame();
                note(me->label + (other->empty() ? ":target gone" : ":sees target"));
            }(&self, &target));
        };
        watcher.on["update"] = atFrameEnd;
        victim.on["update"] = atFrameEnd;
    });
    frames(1);
    take();
    frames(1);
    EXPECT_THAT(takeLifecycle(), ElementsAre("target:sees target", "watcher:sees target",
                                             "target:onDisable", "target:onDestroy"));
    EXPECT_TRUE(target.empty());
    EXPECT_EQ(running(), 0u);
}

// What the step that stops its own sequence does next.
enum class Stop { HideObject, HideParent, DestroyComponent, DestroyObjectNow };

Sequence stopHalfway(Probe* self, Stop how) {
    note("seq:a");
    co_await platform::nextFrame();
    note("seq:b");
    switch (how) {
        case Stop::HideObject:
            self->gameObject().setActive(false);
            break;
        case Stop::HideParent:
            self->transform().parent()->gameObject().setActive(false);
            break;
        case Stop::DestroyComponent:
            platform::engine().destroy(*self);
            break;
        case Stop::DestroyObjectNow:
            platform::engine().destroyImmediate(self->gameObject());
            break;
    }
    note("seq:c");  // the step under way finishes
    co_await platform::nextFrame();
    note("seq:d");  // never
}

TEST_F(Sequences, StoppingFromInsideAStepLetsThatStepFinishAndNothingAfter) {
    struct Case {
        const char* name;
        Stop how;
    };
    const Case cases[] = {
        {"hide its object", Stop::HideObject},
        {"hide its parent", Stop::HideParent},
        {"destroy the component at the end of the frame", Stop::DestroyComponent},
        {"destroy its object at once", Stop::DestroyObjectNow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        Probe& p = openCountdown();
        Ref<GameObject> object(p.gameObject());
        p.startSequence(stopHalfway(&p, c.how));
        frames(1);
        Hooks hooks = takeLifecycle();
        // onDisable (if any) comes from inside the step, between b and c.
        std::erase(hooks, "p:onDestroy");
        if (c.how == Stop::DestroyComponent)
            EXPECT_THAT(hooks, ElementsAre("seq:a", "seq:b", "seq:c", "p:onDisable"));
        else
            EXPECT_THAT(hooks, ElementsAre("seq:a", "seq:b", "p:onDisable", "seq:c"));
        EXPECT_EQ(running(), 0u);

        // Showing the object again does not bring the sequence back.
        if (!object.empty()) {
            object->setActive(true);
            object->transform().parent()->gameObject().setActive(true);
        }
        frames(3);
        EXPECT_EQ(noted("seq:d"), 0);
    }
}

TEST_F(Sequences, StoppingFromOutsideEndsAWaitingSequence) {
    struct Case {
        const char* name;
        std::function<void(Probe&)> stop;
    };
    const Case cases[] = {
        {"hide its object", [](Probe& p) { p.gameObject().setActive(false); }},
        {"hide its parent",
         [](Probe& p) { p.transform().parent()->gameObject().setActive(false); }},
        {"destroy the component", [](Probe& p) { platform::engine().destroy(p); }},
        {"destroy its object", [](Probe& p) { platform::engine().destroy(p.gameObject()); }},
        {"stop all", [](Probe& p) { p.stopAllSequences(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        Probe& p = openCountdown();
        Ref<GameObject> object(p.gameObject());
        p.startSequence(waitThenNote(0.5));
        frames(1);
        c.stop(p);
        frames(1);
        EXPECT_EQ(running(), 0u);
        if (!object.empty()) {
            object->transform().parent()->gameObject().setActive(true);
            object->setActive(true);
        }
        seconds(1.0);
        EXPECT_EQ(noted("seq:end"), 0);
    }
}

TEST_F(Sequences, HiddenObjectStartsNoSequenceAndSaysSo) {
    // A screen that starts its hand-over on a hidden object would otherwise wait for good with
    // nothing in the log to say why.
    struct Case {
        const char* name;
        std::function<void(Probe&)> hide;
    };
    const Case cases[] = {
        {"its object hidden", [](Probe& p) { p.gameObject().setActive(false); }},
        {"its parent hidden",
         [](Probe& p) { p.transform().parent()->gameObject().setActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        Probe& p = openCountdown();
        log_.clear();
        c.hide(p);
        p.startSequence(waitThenNote(0.1));
        EXPECT_EQ(noted("seq:begin"), 0);
        EXPECT_EQ(running(), 0u);
        EXPECT_THAT(errorLines(),
                    ElementsAre("Probe on Countdown: startSequence: the object is inactive; "
                                "the sequence does not run"));
    }
    // A disabled component on an active object may still run sequences: no error there.
    relaunch();
    Probe& p = openCountdown();
    log_.clear();
    p.setEnabled(false);
    p.startSequence(waitThenNote(0.1));
    EXPECT_EQ(noted("seq:begin"), 1);
    EXPECT_EQ(log_.errors(), 0);
}

Sequence waitFor(std::shared_ptr<platform::AsyncOperation> op, std::string who) {
    note(who + ":waiting");
    co_await platform::until(op);
    note(who + ":" + (op->failed() ? "failed" : "done") + " in " +
         platform::engine().scenes().activeName());
}

TEST_F(Sequences, UntilWaitsForTheLoadToFinish) {
    engine().scenes().registerScene("Level1", [](Scene& s) { addProbe(s, "Ramp", "level"); });
    Probe* loader = nullptr;
    Probe* menu = nullptr;
    openScene("Mainmenu", [&](Scene& s) {
        loader = &addProbe(s, "Loading", "loader");
        loader->gameObject().keepAlive();
        menu = &addProbe(s, "Menu", "menu");
    });
    frames(1);
    take();

    // A load of an unknown scene is done at once: the sequence goes straight on.
    loader->startSequence(waitFor(engine().scenes().loadSceneAsync("Level99"), "loader"));
    EXPECT_THAT(take(), ElementsAre("loader:waiting", "loader:failed in Mainmenu"));
    log_.clear();

    auto op = engine().scenes().loadSceneAsync("Level1");
    loader->startSequence(waitFor(op, "loader"));
    // A sequence of the old scene waiting on the load goes with that scene.
    menu->startSequence(waitFor(op, "menu"));
    int framesTaken = 0;
    while (noted("loader:done in Level1") == 0 && framesTaken < 10) {
        EXPECT_EQ(engine().scenes().activeName(), "Mainmenu");
        frames(1);
        ++framesTaken;
    }
    EXPECT_EQ(framesTaken, engine().scenes().asyncLoadFrames) << "resumed in the frame it switched";
    EXPECT_TRUE(op->isDone());
    frames(3);
    EXPECT_EQ(noted("loader:done in Level1"), 1);
    EXPECT_EQ(noted("menu:done in Level1"), 0);
    EXPECT_EQ(running(), 0u);
    EXPECT_EQ(log_.errors(), 0);
}

Sequence touchLater(Ref<GameObject> missing) {
    co_await platform::nextFrame();
    note("seq:before");
    missing->setActive(false);
    note("seq:after");
}

TEST_F(Sequences, AFaultInAStepEndsThatSequenceOnly) {
    Probe& p = openCountdown();
    p.startSequence(touchLater(Ref<GameObject>()));
    p.startSequence(waitThenNote(0.2));
    take();
    seconds(0.5);
    EXPECT_EQ(noted("seq:before"), 1);
    EXPECT_EQ(noted("seq:after"), 0);
    EXPECT_EQ(noted("seq:end"), 1) << "the other sequence goes on";
    EXPECT_GT(noted("p:update"), 20) << "its component goes on";
    EXPECT_THAT(errorLines(),
                ElementsAre("Probe on Countdown: sequence: the GameObject reference is empty"));
}

}  // namespace
}  // namespace core_test
