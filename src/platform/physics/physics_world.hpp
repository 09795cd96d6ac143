#pragma once
// PhysicsWorld: the one Bullet dynamics world of a scene. The scene owns it (as a SceneSystem)
// and the engine steps it once per fixed step, after fixedUpdate. Each step, in this order:
//   1. bring Bullet up to date: bodies, colliders and joints enabled since the last step are
//      made, edited fields applied, kinematic bodies and static colliders moved to their
//      Transforms, dynamic bodies whose Transform was moved by game code teleported. Static
//      colliders are looked at only when their Transforms report a move or a Tracked field was
//      edited (world_state.hpp), so a big level costs no more per step than a small one
//   2. one Bullet step of dt, gravity (0, -9.81, 0)
//   3. dynamic bodies' world poses written to their Transforms (parents' first)
//   4. trigger exits, trigger enters, then collision enters, delivered as plain data to the
//      components on each collider's object and on its body's object, each call through the
//      fault boundary. Disabled components hear them too (a handler may enable its own
//      component); objects that are not active in the hierarchy do not. A pair's exit only
//      comes while both colliders are still in the world.
// Components join the world in onEnable and leave it in onDisable (so hiding an object takes its
// bodies out and showing it puts them back, at rest where the Transforms are). The world goes
// with its scene; by then scene unload has taken every component out of it.
//
// Objects kept alive across scene loads leave their old scene's world behind: physics on them is
// not carried over.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/scene.hpp"

namespace platform {

namespace physics_internal {
struct WorldState;
}

class PhysicsWorld final : public SceneSystem {
  public:
    static constexpr float kGravityY = -9.81f;
    /// Solver passes per step.
    static constexpr int kSolverIterations = 30;

    /// The world of `scene`, added to it on first use. It lives as long as the scene.
    static PhysicsWorld& of(Scene& scene);
    /// The world of `scene`, or nullptr when it has none yet.
    static PhysicsWorld* find(const Scene& scene);

    /// The world of `scene` (which owns it: use of()).
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// One physics step of `dt` seconds with everything around it (see above).
    void fixedStep(float dt) override;
    /// Makes and removes Bullet objects for components enabled or disabled since the last step,
    /// without stepping. Queries do this themselves.
    void sync();

    /// Steps taken so far.
    std::uint64_t stepCount() const;
    /// Bullet objects in the world once pending components are in (diagnostics and tests).
    struct Counts {
        int bodies = 0;
        int staticColliders = 0;
        int triggers = 0;
        int joints = 0;
    };
    Counts counts();

    /// The Bullet side, for the physics sources only (physics/world_state.hpp).
    physics_internal::WorldState& state() { return *state_; }

  private:
    std::unique_ptr<physics_internal::WorldState> state_;
};

}  // namespace platform
