// A scene load asked for from inside a physics step: the rest of that step, the frame's later
// fixed steps and its other passes still run in the old scene, which is freed only at the next
// frame's step 2. Under AddressSanitizer any touch of the freed scene would end the test.

#include <gmock/gmock.h>

#include <algorithm>

#include "physics_fixture.hpp"

namespace physics_test {
namespace {

using testing::Each;
using testing::HasSubstr;

/// Notes the open scene in every per-frame hook, as "<hook> in <scene>".
class SceneWatcher : public platform::Behaviour<SceneWatcher> {
  public:
    std::vector<std::string> seen;
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onGui() override { note("onGui"); }

  private:
    void note(const char* hook) {
        seen.push_back(std::string(hook) + " in " + platform::engine().scenes().activeName());
    }
};

class SceneSwitchInAStep : public PhysicsTest {
  protected:
    /// "Track": a ball about to run into two trigger gates that stand on the same spot, so both
    /// gates and the ball hear enters in one step; each gate runs `load` when entered.
    void openTrack(std::function<void()> load) {
        engine().scenes().registerScene("Next", [](Scene& s) { s.createObject("Finish"); });
        openScene("Track", [&](Scene& s) {
            for (const char* name : {"GateA", "GateB"}) {
                GameObject& gate = box(s, name, {0, 0, 0}, {2, 2, 2});
                gate.getComponent<BoxCollider>()->isTrigger = true;
                gate.addComponent<Recorder>().onEnter = [load](Recorder&, Collider&) { load(); };
                gates.emplace_back(gate);
            }
            RigidBody& b = ball(s, "Ball", {-1.3f, 0, 0}, 0.25f);
            b.useGravity = false;
            b.gameObject().addComponent<Recorder>();
            body = Ref<RigidBody>(b);
            watcher = &s.createObject("Watcher").addComponent<SceneWatcher>();
        });
        body->setVelocity({5, 0, 0});  // 0.1 m a step: inside both gates after the first step
    }

    std::vector<Ref<GameObject>> gates;
    Ref<RigidBody> body;
    SceneWatcher* watcher = nullptr;  // lives as long as "Track"
};

TEST_F(SceneSwitchInAStep, TheStepAndTheFrameFinishInTheOldSceneAndTheNextFrameSwitches) {
    struct Case {
        const char* what;
        std::function<void()> load;
        int errors;  // an at-once switch during a frame is a mistake the log names
    };
    const Case cases[] = {
        {"direct load", [] { platform::engine().scenes().loadScene("Next"); }, 0},
        {"at once", [] { EXPECT_FALSE(platform::engine().scenes().switchNow("Next")); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        relaunch();
        gates.clear();
        openTrack(c.load);
        log_.clear();
        take();

        engine().frame(0.1);  // five fixed steps: the gates are entered in the first
        EXPECT_EQ(engine().scenes().activeName(), "Track");
        const std::vector<std::string> events = take();
        EXPECT_THAT(events, testing::UnorderedElementsAre("GateA: enter Ball", "GateB: enter Ball",
                                                          "Ball: enter GateA", "Ball: enter GateB"))
            << "every enter of the step is delivered after the first one asked for the load";
        // The gates are entered in the first step's physics; fixedUpdate of the later steps, then
        // the frame's other passes, still find the old scene open.
        EXPECT_GE(std::count(watcher->seen.begin(), watcher->seen.end(), "fixedUpdate in Track"),
                  2);
        EXPECT_THAT(watcher->seen, testing::IsSupersetOf({"update in Track", "lateUpdate in Track",
                                                          "onGui in Track"}));
        EXPECT_THAT(watcher->seen, Each(HasSubstr("in Track")));
        EXPECT_FALSE(body.empty()) << "nothing of the old scene went yet";
        EXPECT_EQ(log_.errors(), c.errors);
        EXPECT_EQ(log_.count("asked to open at once during a frame"), c.errors);

        engine().frame(0.1);
        EXPECT_EQ(engine().scenes().activeName(), "Next");
        EXPECT_TRUE(body.empty());
        for (const Ref<GameObject>& gate : gates) EXPECT_TRUE(gate.empty());
        EXPECT_THAT(take(), testing::IsEmpty()) << "no event from the old world after the switch";
    }
}

}  // namespace
}  // namespace physics_test
