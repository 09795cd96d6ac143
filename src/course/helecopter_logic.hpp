#pragma once
// The helicopter interlude. HelecopterLogic switches the main camera and the riding controls off
// when its level opens, so the scene is seen through the helicopter's camera; whatever enters its
// trigger volume starts a chain of seven timed steps (24 s of game time): a fade in and out over
// the helicopter view, then a presentation camera with four captions one after another, and last
// the main camera and the controls again. Each entry starts a chain of its own. Helefan turns the
// main rotor, HeleSmallFan the tail rotor, a fixed angle every frame, frozen game or not.

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"

namespace platform {
class Collider;
}

namespace game {

class HelecopterLogic : public platform::Behaviour<HelecopterLogic> {
  public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    static bool isactive;  // declared, not used

    ObjectRef maincam;
    ObjectRef helecam;
    ObjectRef fadeinimage;
    ObjectRef fadeoutimage;
    ObjectRef camerashow;
    ObjectRef controols;
    ObjectRef hele;  // carries the helicopter's sound
    ObjectRef text1, text2, text3, text4;

    void start() override;
    void onTriggerEnter(platform::Collider& other) override;

    // The chain, one sequence a step; each starts the next.
    platform::Sequence wait();
    platform::Sequence wait1();
    platform::Sequence wait2();
    platform::Sequence wait3();
    platform::Sequence wait4();
    platform::Sequence wait5();
    platform::Sequence wait6();
};

/// Turns its object by `speed` degrees about its own y axis every frame.
class Helefan : public platform::Behaviour<Helefan> {
  public:
    float speed = 5.0f;
    void update() override;
};

/// Turns its object by `speed` degrees about its own z axis every frame.
class HeleSmallFan : public platform::Behaviour<HeleSmallFan> {
  public:
    float speed = 5.0f;
    void update() override;
};

}  // namespace game
