// The rider's sensor in a real level scene: the finish ends the run as completed, the ground as a
// crash, once.

#include "riding/body_trigger.hpp"
#include "levels/free_mode_game_manager.hpp"
#include "platform/audio/null_audio_device.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/physics.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/keys.hpp"
#include "riding/motorcycle_controller.hpp"
#include "support/test_engine.hpp"

namespace {

using game::Motorcycle_Controller;
using platform::GameObject;

class RiderSensor : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        registerGameScenes();
        store().setInt("Vehicle", 1);
        ASSERT_TRUE(engine().scenes().switchNow("TestTrack"));
        seconds(6.5);  // past the countdown, so the manager runs only the sequences a test starts
        ASSERT_TRUE(Motorcycle_Controller::instance);
    }
    Motorcycle_Controller& bike() { return *Motorcycle_Controller::instance; }
    /// Moves the whole bike (every body keeps its place on it) by `offset`.
    void shift(glm::vec3 offset) {
        GameObject& vehicle = bike().gameObject();
        for (platform::RigidBody* b : collectBodies(vehicle)) {
            b->transform().setPosition(b->transform().position() + offset);
        }
    }
    std::vector<platform::RigidBody*> collectBodies(GameObject& root) {
        std::vector<platform::RigidBody*> out;
        auto walk = [&](auto& self, GameObject& g) -> void {
            if (auto* b = g.getComponent<platform::RigidBody>()) out.push_back(b);
            for (auto* c : g.transform().children()) self(self, c->gameObject());
        };
        walk(walk, root);
        return out;
    }
    float finishX() { return engine().scenes().active().find("Finish")->transform().position().x; }
};

TEST_F(RiderSensor, FinishStopsControlFreezesTheRearWheelAndCompletesTheLevel) {
    shift({finishX() - 1.5f, 0.0f, 0.0f});
    Motorcycle_Controller::CheckSpeed = 1;
    for (int i = 0; i < 120 && bike().isControllable; ++i) frames(1);
    EXPECT_FALSE(bike().isControllable);
    EXPECT_FALSE(Motorcycle_Controller::crash);
    EXPECT_TRUE(bike().rearWheel->freezeRotation());
    EXPECT_FALSE(engine().scenes().active().find("Controls"));
    for (int i = 0; i < 200 && engine().scenes().activeName() != "Game Over"; ++i) frames(1);
    EXPECT_EQ(store().getString("GameOver"), "LevelComplete");
    EXPECT_EQ(store().getInt("Earning"), 150);
}

TEST_F(RiderSensor, EveryBikeStopsOnItsOwnFrozenRearWheelAtTheFinish) {
    // Every vehicle of the level sits under one "Vehicles" object: the wheel frozen at the
    // finish must be the ridden bike's, not the first bike's.
    for (int v = 1; v <= game::keys::kVehicleCount; ++v) {
        SCOPED_TRACE("vehicle " + std::to_string(v));
        store().setInt("Vehicle", v);
        ASSERT_TRUE(engine().scenes().switchNow("TestTrack"));
        frames(2);
        ASSERT_EQ(bike().gameObject().name, "Vehicle" + std::to_string(v));
        shift({finishX() - 1.5f, 0.0f, 0.0f});
        Motorcycle_Controller::CheckSpeed = 1;
        for (int i = 0; i < 120 && bike().isControllable; ++i) frames(1);
        ASSERT_FALSE(bike().isControllable);
        ASSERT_FALSE(Motorcycle_Controller::crash);
        EXPECT_TRUE(bike().rearWheel->freezeRotation());
        const float crossedAt = bike().rearWheel->transform().position().x;
        frames(90);  // most of the finish wait, before "Game Over" loads
        EXPECT_LT(std::abs(bike().rearWheel->transform().position().x - crossedAt), 2.0f)
            << "a bike with a free rear wheel rolls on for metres";
    }
}

TEST_F(RiderSensor, GroundDuringTheFinishWaitStillCrashesAndOnlyOnce) {
    shift({finishX() - 1.5f, 0.0f, 0.0f});
    Motorcycle_Controller::CheckSpeed = 1;
    for (int i = 0; i < 120 && bike().isControllable; ++i) frames(1);
    ASSERT_FALSE(bike().isControllable);
    const auto& manager = *game::FreeModeGameManager::instance;
    const std::size_t endings = engine().sequences().runningFor(manager.handle());
    // Throw the bike into a back flip while the finish wait runs: he lands on his head.
    // The whole bike and rider turn as one about the frame, half a turn by the time they land.
    const glm::vec3 spin{0.0f, 0.0f, 3.0f}, centre = bike().body->transform().position();
    for (platform::RigidBody* b : collectBodies(bike().gameObject())) {
        b->setVelocity(glm::vec3(0.0f, 6.0f, 0.0f) +
                       glm::cross(spin, b->transform().position() - centre));
        b->setAngularVelocity(spin);
    }
    for (int i = 0; i < 100 && !Motorcycle_Controller::crashed; ++i) frames(1);
    EXPECT_TRUE(Motorcycle_Controller::crash);
    EXPECT_TRUE(Motorcycle_Controller::crashed);
    // The finish ending goes on, and one crash ending has joined it.
    EXPECT_EQ(engine().sequences().runningFor(manager.handle()), endings + 1);
    frames(20);  // more contacts after the crash start nothing new
    EXPECT_LE(engine().sequences().runningFor(manager.handle()), endings + 1);
    auto& audio = dynamic_cast<platform::NullAudioDevice&>(engine().audio());
    EXPECT_EQ(audio.plays("bones crack"), 1);
    EXPECT_EQ(audio.plays("hit"), 1);
}

TEST_F(RiderSensor, GroundTaggedWithACapitalIsNoCrash) {
    // The dirt skin under the wheels is tagged "Ground": lying in it is no crash.
    GameObject* dirt = nullptr;
    for (auto& o : engine().scenes().active().objects())
        if (o->tag == "Ground") dirt = o.get();
    ASSERT_NE(dirt, nullptr);
    auto* head = engine().find("HeadSensor");
    ASSERT_NE(head, nullptr);
    head->getComponent<game::BodyTrigger>()->onTriggerEnter(
        *dirt->getComponent<platform::Collider>());
    EXPECT_FALSE(Motorcycle_Controller::crash);
}

TEST_F(RiderSensor, BothSensorsOnTheLineInOneStepEndTheRunOnce) {
    // The head and the body cross the finish in the same physics step: one ending, one stored
    // result, one load of the results screen.
    auto* finish = engine().scenes().active().find("Finish");
    ASSERT_NE(finish, nullptr);
    auto& line = *finish->getComponent<platform::Collider>();
    log_.clear();
    for (const char* sensor : {"HeadSensor", "TorsoSensor"}) {
        auto* o = engine().find(sensor);
        ASSERT_NE(o, nullptr) << sensor;
        o->getComponent<game::BodyTrigger>()->onTriggerEnter(line);
    }
    for (int i = 0; i < 200 && engine().scenes().activeName() != "Game Over"; ++i) frames(1);
    frames(10);
    EXPECT_EQ(engine().scenes().activeName(), "Game Over");
    EXPECT_EQ(log_.count("Run result stored"), 1);
    EXPECT_EQ(log_.count("Scene 'Game Over' loaded"), 1);
    EXPECT_EQ(store().getString("GameOver"), "LevelComplete");
}

}  // namespace
