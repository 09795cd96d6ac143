// Level checkpoints: the volumes that store "CheckPoint", respawn and restart from them, the
// volume that reveals the next checkpoint, the spinning markers and the two arrows.

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>

#include <glm/gtc/quaternion.hpp>

#include "levels/checkpoints.hpp"
#include "levels/free_mode_game_manager.hpp"
#include "platform/core/game_object.hpp"
#include "platform/data/json_file.hpp"
#include "platform/physics/physics.hpp"
#include "platform/store/progress_store.hpp"
#include "riding/autopilot.hpp"
#include "riding/motorcycle_controller.hpp"
#include "scenes/level_data.hpp"
#include "support/test_engine.hpp"

namespace {

using game::FreeModeGameManager;
using platform::GameObject;

// Checks checkpoints in three ways: Level1 ridden by the autopilot with the real bike, the level
// files read as plain data, and single components placed in bare scenes. What ties the parts
// together is the "CheckPoint" key in the store: a gate volume writes its number there when
// something enters it, and the level reads it when it opens to choose its start pose. The tests
// therefore set the store first, then open a scene, run frames, and only then look at objects, the
// store and the log.
const glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};

// --- in the level, with the real bike ---------------------------------------------------------

class LevelCheckpoints : public testing_support::EngineTest {
  protected:
    // The store is filled before the switch because the level takes its start pose from it while
    // opening. Scenes are registered only if "Level1" is still unknown, so the helper can be
    // called again on the same engine. The single frame at the end lets the new scene run once
    // before anything is checked.
    void openLevel1(int checkPoint) {
        if (!engine().scenes().hasScene("Level1")) registerGameScenes();
        store().setInt("Level", 1);
        store().setInt("Vehicle", 1);
        store().setInt("CheckPoint", checkPoint);
        ASSERT_TRUE(engine().scenes().switchNow("Level1"));
        frames(1);
    }
    FreeModeGameManager& manager() { return *FreeModeGameManager::instance; }
    // The search includes inactive objects because rings, dialogs and digits are often hidden when
    // a test asks for them. A missing name throws, which gtest reports as a failure of this test,
    // instead of leading to a null dereference.
    GameObject& object(const std::string& name) {
        GameObject* o = engine().scenes().active().findIncludingInactive(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    // Asks about the whole hierarchy, so an object that is itself active under a hidden parent
    // counts as not shown.
    bool shown(const std::string& name) { return object(name).activeInHierarchy(); }
    glm::vec4 marker(int n) {
        return object("Checkpoint" + std::to_string(n) + "Marker")
            .getComponent<platform::Image>()
            ->color;
    }
    /// Lets the autopilot ride until the frame is past `x` (false after `limit` seconds).
    bool rideUntilPast(float x, double limit) {
        // Seconds become frames at 60 a second, so a limit of 30 allows 1800 frames. The scene
        // name is checked before frameX(), which dereferences the bike without a null check and so
        // needs the level to be open still. A run that ends early returns false at once.
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            engine().frame();
            game::Autopilot::attachToOpenScene();
            if (engine().scenes().activeName() != "Level1") return false;
            if (frameX() > x) return true;
        }
        return false;
    }
    float frameX() { return game::Motorcycle_Controller::instance->body->transform().position().x; }
    // The caller must copy the manager's Ref before the reload happens. That Ref turns false once
    // the old manager is destroyed, which shows a real reload even though the scene name stays
    // "Level1". Up to ten frames are allowed for it, then one more lets the new scene run; if the
    // old manager goes on frame 3, four frames run in all.
    bool reloadedFrom(const platform::Ref<FreeModeGameManager>& old) {
        for (int i = 0; i < 10 && old; ++i) frames(1);
        frames(1);
        return !old;
    }
    // Entry 0 is the start of the level; entries 1 and 2 belong to the checkpoints with those
    // numbers.
    glm::vec3 spawn(int i) { return object("Spawn" + std::to_string(i)).transform().position(); }
};

TEST_F(LevelCheckpoints, RidingPastEachCheckpointStoresItAndTurnsItsMarkerGreen) {
    openLevel1(0);
    // The colour is taken before the ride so that marker 2 can later be compared with it: passing
    // the first gate must leave the second marker untouched.
    const glm::vec4 sceneColour = marker(1);
    EXPECT_NE(sceneColour, kGreen);
    EXPECT_FALSE(shown("Ring2")) << "the second ring waits for the first checkpoint";
    const float gate1 = object("Checkpoint1").transform().position().x;
    const float gate2 = object("Checkpoint2").transform().position().x;

    // The target lies one unit beyond the gate's centre, so the bike has gone into the volume by
    // the time the store is read.
    ASSERT_TRUE(rideUntilPast(gate1 + 1.0f, 30.0));
    EXPECT_EQ(store().getInt("CheckPoint"), 1);
    EXPECT_EQ(marker(1), kGreen);
    EXPECT_EQ(marker(2), sceneColour);
    EXPECT_TRUE(shown("Ring2"));
    // The reveal volume switches itself off when it fires, which is what keeps it from firing
    // again.
    EXPECT_FALSE(shown("RevealNext1")) << "the reveal fires once";
    EXPECT_TRUE(log_.contains("Checkpoint 1 hai ye"));

    ASSERT_TRUE(rideUntilPast(gate2 + 1.0f, 30.0));
    EXPECT_EQ(store().getInt("CheckPoint"), 2);
    EXPECT_EQ(marker(2), kGreen);
    EXPECT_TRUE(log_.contains("Checkpoint 2 hai ye"));
    EXPECT_EQ(log_.errors(), 0);
}

TEST_F(LevelCheckpoints, RespawnStartsAtTheCheckpointWithTheFullTimeAndRestartFromTheStart) {
    openLevel1(0);
    ASSERT_TRUE(rideUntilPast(object("Checkpoint2").transform().position().x + 1.0f, 40.0));
    ASSERT_EQ(store().getInt("CheckPoint"), 2);
    // More than 5 s must be gone before the respawn; otherwise finding the full time afterwards
    // would prove nothing.
    EXPECT_LT(manager().mytime, manager().totalTime - 5.0f);

    // Respawn: the level again at spawn entry 2, no countdown, the whole time, fresh markers.
    const platform::Ref<FreeModeGameManager> old = FreeModeGameManager::instance;
    manager().ReSpawnButton();
    ASSERT_TRUE(reloadedFrom(old)) << "the level did not reload";
    EXPECT_NEAR(glm::distance(manager().Loader->transform().position(), spawn(2)), 0.0f, 0.05f);
    EXPECT_FALSE(shown("Three"));
    EXPECT_FALSE(shown("ObjectiveDialog"));
    EXPECT_TRUE(shown("Controls"));
    // The tolerance covers the frames already run since the reload: 0.1 s is six frames at 60 a
    // second.
    EXPECT_NEAR(manager().mytime, manager().totalTime, 0.1f);
    EXPECT_EQ(store().getInt("CheckPoint"), 2);
    EXPECT_NE(marker(1), kGreen) << "markers start over with the scene";

    // Restart: from the start, with the countdown.
    press("PauseButton");
    press("Restart");
    // The key must be back at 0 before the reload is waited for, since the reloaded level reads it
    // to choose between a checkpoint and the start.
    EXPECT_EQ(store().getInt("CheckPoint"), 0);
    // Taken after Restart was pressed, so this relies on the old manager still being alive at this
    // point.
    const platform::Ref<FreeModeGameManager> again = FreeModeGameManager::instance;
    ASSERT_TRUE(reloadedFrom(again));
    EXPECT_EQ(manager().Loader->transform().position(), spawn(0));
    EXPECT_TRUE(shown("Three"));
    EXPECT_TRUE(shown("ObjectiveDialog"));
    EXPECT_FALSE(shown("Controls"));
}

TEST_F(LevelCheckpoints, VolumesStandAtTheCheckpointSpawnsAndProbesSeeThroughThem) {
    openLevel1(0);
    for (int n : {1, 2}) {
        GameObject& gate = object("Checkpoint" + std::to_string(n));
        EXPECT_EQ(gate.tag, "checkpoint" + std::to_string(n));
        // Only x is compared, because x is the direction of riding; the centre of the volume may
        // stand at another height than the spawn.
        EXPECT_FLOAT_EQ(gate.transform().position().x, spawn(n).x);
        EXPECT_TRUE(gate.getComponent<platform::BoxCollider>()->isTrigger);
        // The bike's ground probe and the autopilot cast rays down through the gate.
        platform::RaycastHit hit;
        // The ray starts 1.9 above the gate's centre and goes down 10, ending 8.1 below it, so it
        // runs through the trigger. It has to hit something, and that must not be the gate: a
        // probe stopped by the trigger would take it for ground.
        ASSERT_TRUE(platform::Physics::raycast(gate.transform().position() + glm::vec3(0, 1.9f, 0),
                                               {0, -1, 0}, 10.0f,
                                               platform::Physics::kDefaultRaycastLayers, &hit));
        EXPECT_NE(hit.collider->gameObject().tag, gate.tag);
    }
}

TEST(LevelCheckpointData, EveryLevelHasItsTwoGatesAtTheCheckpointSpawns) {
    for (int n = 1; n <= 15; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        const game::LevelData level = game::loadLevelData(n);
        // An assertion rather than an expectation, because the two lines after it index the list.
        // The indices are shifted by one against the spawn points, whose entry 0 is the start:
        // gate 0 stands at spawn 1 and gate 1 at spawn 2.
        ASSERT_EQ(level.checkpoints.size(), 2u);
        EXPECT_EQ(level.checkpoints[0], level.spawnPoints[1].position);
        EXPECT_EQ(level.checkpoints[1], level.spawnPoints[2].position);
    }
}

TEST(LevelCheckpointData, BadGatesAreRefusedWithTheirPath) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "levels");
    // A valid level up to the value of "checkpoints": four spawn points and a piece of track. Each
    // case adds its own value and the closing brace, so the gates are the only thing that can be
    // refused.
    const std::string start =
        R"({"title": "x", "timeLimit": 60, "spawnPoints": [)"
        R"({"position": [0, 0, 0], "rotation": [0, 0, 0]}, {"position": [0, 0, 0], "rotation": [0, 0, 0]},)"
        R"({"position": [0, 0, 0], "rotation": [0, 0, 0]}, {"position": [0, 0, 0], "rotation": [0, 0, 0]}],)"
        R"("track": [{"flat": 10}], "checkpoints": )";
    struct Case {
        const char* checkpoints;
        const char* says;
    };
    // The three faults are three gates where two are wanted, a position with two numbers, and an
    // object in place of the list. The expected path is as deep as the fault: the wrong number of
    // gates names the list, the short position names its own entry.
    for (const Case& c :
         {Case{R"([{"position": [1, 0, 0]}, {"position": [2, 0, 0]}, {"position": [3, 0, 0]}])",
               "(/checkpoints)"},
          Case{R"([{"position": [1, 0]}])", "(/checkpoints/0/position)"},
          Case{R"({"position": [1, 0, 0]})", "(/checkpoints)"}}) {
        SCOPED_TRACE(c.checkpoints);
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before it is loaded.
        std::ofstream(dir.path() / "levels/gates.json") << start << c.checkpoints << "}";
        // The data folder is chosen through the environment, which the whole process shares. The
        // old path is read before it is replaced and put back after each case, so that later tests
        // find the real levels again.
        const std::string original = platform::dataDirectory().string();
        setenv("STUNT_TRIALS_DATA", dir.path().c_str(), 1);
        try {
            game::loadLevelFile("levels/gates.json");
            // This failure does not leave the test, so the line that restores the data folder
            // still runs.
            ADD_FAILURE() << "accepted";
        } catch (const std::exception& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr(c.says));
        }
        setenv("STUNT_TRIALS_DATA", original.c_str(), 1);
    }
}

// --- the components on their own ------------------------------------------------------------

class CheckpointParts : public testing_support::EngineTest {
  protected:
    /// A static trigger volume tagged `tag` with `T` on it, at the origin.
    template <class T>
    T& volume(platform::Scene& s, const char* name, const char* tag) {
        // The box is 2 wide and centred on the object, so it reaches from -1 to 1 on each axis
        // until a test moves it.
        GameObject& o = s.createObject(name);
        o.tag = tag;
        auto& box = o.addComponent<platform::BoxCollider>();
        box.size = {2, 2, 2};
        box.isTrigger = true;
        return o.addComponent<T>();
    }
    /// A falling box at `x`, under a root tagged `rootTag`.
    GameObject& faller(platform::Scene& s, const char* rootTag, float x, float y = 3.0f) {
        // The tag sits on the root while the body and collider sit on its child, as with a vehicle
        // made of parts. A component that cares who entered has to look up to the root. The child
        // is returned because it is the part that moves.
        GameObject& root = s.createObject("Vehicle");
        root.tag = rootTag;
        GameObject& part = s.createObject("Part", &root);
        part.transform().setLocalPosition({x, y, 0.0f});
        part.addComponent<platform::RigidBody>().mass = 1.0f;
        part.addComponent<platform::BoxCollider>().size = {0.3f, 0.3f, 0.3f};
        return part;
    }
};

TEST_F(CheckpointParts, AnyColliderEnteringStoresTheVolumesNumberEveryTime) {
    GameObject* partA = nullptr;
    openScene("Volumes", [&](platform::Scene& s) {
        GameObject& hud = s.createObject("Hud");
        std::vector<platform::Ref<platform::Image>> markers;
        for (const char* n : {"M1", "M2"})
            markers.emplace_back(s.createObject(n, &hud).addComponent<platform::Image>());
        auto& one = volume<game::Respawn>(s, "One", "checkpoint1");
        // Both volumes get the same list of markers, so each must pick its own entry by its
        // number: checkpoint2 colours M2, the second entry, and leaves M1 alone.
        one.ChangeColor = markers;
        auto& two = volume<game::Respawn>(s, "Two", "checkpoint2");
        two.ChangeColor = markers;
        // Moved to x 10, the second volume covers 9 to 11 and is clear of the first, so the part
        // dropped there enters only this one.
        two.transform().setLocalPosition({10, 0, 0});
        partA = &faller(s, "Untagged", 10.0f);  // an untagged body counts as well
    });
    ASSERT_TRUE(game::Respawn::instance);
    EXPECT_EQ(game::Respawn::instance->gameObject().name, "Two") << "the volume created last";
    seconds(1.5);
    EXPECT_EQ(store().getInt("CheckPoint"), 2);
    auto color = [&](const char* n) {
        return engine().find(n)->getComponent<platform::Image>()->color;
    };
    EXPECT_EQ(color("M2"), kGreen);
    EXPECT_NE(color("M1"), kGreen);

    // Back into checkpoint 1 after checkpoint 2 stores 1 again.
    partA->transform().setPosition({0.0f, 3.0f, 0.0f});
    // The part has gathered speed for 1.5 s by now. Without this it would start its second drop at
    // that speed instead of from rest like the first.
    partA->getComponent<platform::RigidBody>()->setVelocity({0, 0, 0});
    seconds(1.5);
    // The last volume entered wins, not the highest number: 1 replaces the stored 2.
    EXPECT_EQ(store().getInt("CheckPoint"), 1);
    EXPECT_EQ(color("M1"), kGreen);
}

TEST_F(CheckpointParts, RespawnWithoutItsMarkerIsOneLoggedFault) {
    openScene("Bare", [&](platform::Scene& s) {
        // ChangeColor stays empty here, so even the first marker's index lies outside it. The
        // number must still reach the store, because it is written before the marker is looked up.
        volume<game::Respawn>(s, "One", "checkpoint1");
        faller(s, "Player", 0.0f);
    });
    seconds(1.5);
    EXPECT_EQ(store().getInt("CheckPoint"), 1) << "stored before the marker is looked at";
    EXPECT_GE(log_.count("outside ChangeColor"), 1);
}

TEST_F(CheckpointParts, RevealFiresOnceForThePlayersVehicleOnly) {
    struct Case {
        const char* rootTag;
        bool reveals;
    };
    for (const Case& c : {Case{"Player", true}, Case{"Untagged", false}}) {
        SCOPED_TRACE(c.rootTag);
        // Each case gets a fresh engine, so the objects revealed or hidden by the first cannot
        // affect the second.
        relaunch();
        openScene(std::string("Reveal") + c.rootTag, [&](platform::Scene& s) {
            GameObject& next = s.createObject("NextCheckpoint");
            next.setActive(false);
            volume<game::chkpointsenable>(s, "Reveal", "Untagged").chkpoint = next;
            faller(s, c.rootTag, 0.0f);
        });
        seconds(1.5);
        GameObject* next = engine().scenes().active().findIncludingInactive("NextCheckpoint");
        GameObject* reveal = engine().scenes().active().findIncludingInactive("Reveal");
        EXPECT_EQ(next->activeSelf(), c.reveals);
        // The two states are opposites: the volume goes inactive exactly when it reveals the next
        // checkpoint. For the untagged root it stays active, still waiting for the player.
        EXPECT_EQ(reveal->activeSelf(), !c.reveals);
    }
}

TEST_F(CheckpointParts, MarkerSpinsByItsSpeedEachFrameEvenWhenPaused) {
    openScene("Spin", [&](platform::Scene& s) {
        s.createObject("Ring").addComponent<game::Chkpoint>().speed = 3.0f;
    });
    engine().time().setTimeScale(0.0f);
    frames(30);
    const glm::vec3 euler =
        glm::degrees(glm::eulerAngles(engine().find("Ring")->transform().localRotation));
    // The speed is in degrees a frame, not a second: 30 frames at 3 give 90 about z, even though
    // the time scale is 0.
    EXPECT_NEAR(euler.z, 90.0f, 0.01f);
    EXPECT_NEAR(euler.x, 0.0f, 0.01f);
    EXPECT_NEAR(euler.y, 0.0f, 0.01f);
}

glm::vec3 pointing(GameObject& o) {
    return o.transform().forward();
}

TEST_F(CheckpointParts, ArrowPointsAtTheLastActiveChildOfTheCircle) {
    openScene("Arrows", [&](platform::Scene& s) {
        GameObject& circle = s.createObject("Circle");
        circle.tag = "circle";
        // The third value is placed on the z axis. A lies ahead at 10, C behind at -10, and B is
        // switched off at the arrow's own position, where there would be no direction to point in.
        for (auto [name, x, active] :
             {std::tuple{"A", 10.0f, true}, {"B", 0.0f, false}, {"C", -10.0f, true}}) {
            GameObject& t = s.createObject(name, &circle);
            t.transform().setLocalPosition({0.0f, 0.0f, x});
            t.setActive(active);
        }
        s.createObject("Arrow").addComponent<game::arrow>();
    });
    GameObject& a = *engine().find("Arrow");
    frames(1);
    EXPECT_TRUE(a.getComponent<game::arrow>()->circle) << "found by its tag";
    EXPECT_EQ(pointing(a), glm::vec3(0, 0, 1)) << "nothing more on the frame it is found";
    frames(1);
    EXPECT_NEAR(glm::distance(pointing(a), glm::vec3(0, 0, -1)), 0.0f, 1e-4f) << "at C";
    // With C hidden, the search has to pass over the inactive B to reach A.
    engine().find("C")->setActive(false);
    frames(1);
    EXPECT_NEAR(glm::distance(pointing(a), glm::vec3(0, 0, 1)), 0.0f, 1e-4f) << "back at A";
}

TEST_F(CheckpointParts, FinishArrowKeepsItsHeadingUntilThereIsAnEndPoint) {
    openScene("Finish", [&](platform::Scene& s) {
        s.createObject("Arrow").addComponent<game::arrow1>();
        GameObject& end = s.createObject("End");
        end.tag = "EndPoint";
        end.transform().setLocalPosition({5.0f, 0.0f, 0.0f});
        end.setActive(false);
    });
    GameObject& a = *engine().find("Arrow");
    frames(3);
    EXPECT_EQ(pointing(a), glm::vec3(0, 0, 1));
    EXPECT_FALSE(a.getComponent<game::arrow1>()->finishpoint);
    EXPECT_EQ(log_.errors(), 0);
    engine().scenes().active().findIncludingInactive("End")->setActive(true);
    // One frame is enough both to find the end point and to turn towards it, unlike the circle's
    // arrow, which turns only on the frame after it has found its target.
    frames(1);
    EXPECT_NEAR(glm::distance(pointing(a), glm::vec3(1, 0, 0)), 0.0f, 1e-4f);
    EXPECT_TRUE(a.getComponent<game::arrow1>()->finishpoint);
}

}  // namespace
