// The riding buttons of a level (GAS, BRAKE, <, >) worked as a player works them: a mouse or a
// finger goes down on the button's place, not its name, through the devices' path an input file
// takes, is held, and comes up.

#include <gmock/gmock.h>

#include <algorithm>
#include <sstream>

#include "app/input_script.hpp"
#include "app/timed_input.hpp"
#include "platform/backend/device_input.hpp"
#include "platform/core/game_object.hpp"
#include "platform/store/progress_store.hpp"
#include "riding/motorcycle_controller.hpp"
#include "support/test_engine.hpp"

namespace {

using game::InputScript;
using game::Motorcycle_Controller;

// The buttons' centres as screen points (pixels, origin bottom left) of the 1280x720 screen.
constexpr const char* kGas = "1170 110";
constexpr const char* kBrake = "110 110";
constexpr const char* kLeanBack = "290 110";
constexpr const char* kLeanForward = "990 110";

class RidingButtons : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        registerGameScenes();
        store().setInt("Vehicle", 3);  // not the first bike of the level's list
        ASSERT_TRUE(engine().scenes().switchNow("TestTrack"));
    }
    /// Past the countdown: the riding buttons are up.
    void ready() {
        run(6.5);
        ASSERT_TRUE(engine().find("Controls"));
    }
    /// Takes the lines of an input file, their times counted from now, to play from now on.
    void load(const std::string& lines) {
        std::istringstream in(lines);
        std::string text;
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            double at = 0.0;
            std::string rest;
            words >> at;
            std::getline(words, rest);
            text += std::to_string(engine().time().unscaledTime() + at) + rest + "\n";
        }
        std::istringstream timed(text);
        script_ = InputScript::parse(timed, "ride.input");
    }
    /// Runs `seconds` of frames with the loaded input, as the game's run loop does.
    void run(double seconds) {
        const int count = static_cast<int>(seconds * 60.0 + 0.5);
        const game::TimedInput input(engine(), devices_, nullptr, &script_, nullptr);
        for (int i = 0; i < count; ++i) {
            frames(1);
        }
    }
    Motorcycle_Controller& bike() { return *Motorcycle_Controller::instance; }
    float bikeX() { return bike().body->transform().position().x; }

    platform::backend::DeviceInput devices_{engine()};
    InputScript script_;
};

TEST_F(RidingButtons, EachButtonWorksTheBikeWhileAPointerHoldsItDown) {
    ready();
    ASSERT_EQ(bike().gameObject().name, "Vehicle3");
    struct Case {
        const char* button;
        const char* at;
        int speed, rotation;    // CheckSpeed and CheckRotation while held
        const bool* touchArea;  // what the button's touch area sets on a phone build
    };
    const Case cases[] = {
        {"GAS", kGas, 1, 0, &Motorcycle_Controller::accelerate},
        {"BRAKE", kBrake, 2, 0, &Motorcycle_Controller::brake},
        {"<", kLeanBack, 0, 1, &Motorcycle_Controller::left},
        {">", kLeanForward, 0, 2, &Motorcycle_Controller::right},
    };
    // The desktop's keyboard bikes and a phone build's touch bikes alike.
    for (bool forMobile : {false, true}) {
        bike().forMobile = forMobile;
        for (const char* pointer : {"mouse", "touch"}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(pointer) + " on " + c.button +
                             (forMobile ? ", forMobile" : ""));
                const std::string p = pointer;
                load("0.05 " + p + " down " + c.at + "\n0.5 " + p + " up\n");
                run(0.3);
                EXPECT_EQ(Motorcycle_Controller::CheckSpeed, c.speed);
                EXPECT_EQ(Motorcycle_Controller::CheckRotation, c.rotation);
                EXPECT_EQ(*c.touchArea, forMobile);
                run(0.4);
                EXPECT_EQ(Motorcycle_Controller::CheckSpeed, 0);
                EXPECT_EQ(Motorcycle_Controller::CheckRotation, 0);
            }
        }
    }
    EXPECT_EQ(log_.errors(), 0);
}

TEST_F(RidingButtons, GasHeldByItsPlaceRidesTheBikeToTheFinish) {
    // From the first frame, as a player would: nothing happens until the countdown shows GAS.
    load(std::string("7 touch down ") + kGas + "\n");
    run(6.9);
    const float start = bikeX();
    run(2.0);
    EXPECT_GT(bikeX(), start + 3.0f) << "the bike should be riding";
    for (int i = 0; i < 60 * 20 && engine().scenes().activeName() != "Game Over"; ++i) run(0.02);
    EXPECT_EQ(store().getString("GameOver"), "LevelComplete");
}

TEST_F(RidingButtons, AHeldButtonLetsGoEvenWhenItWasHiddenUnderTheFinger) {
    ready();
    load(std::string("0.05 mouse down ") + kGas + "\n0.5 mouse up\n");
    run(0.3);
    ASSERT_EQ(Motorcycle_Controller::CheckSpeed, 1);
    press("PauseButton");  // another finger: the pause menu hides the riding buttons
    run(0.4);
    EXPECT_EQ(Motorcycle_Controller::CheckSpeed, 0) << "the throttle sticks on after resuming";
    press("Resume");
    log_.clear();
    run(1.0);
    EXPECT_EQ(Motorcycle_Controller::CheckSpeed, 0);
    const auto lines = log_.lines();
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const auto& l) {
        return l.text == "speed";
    })) << "the throttle is still on";
}

TEST_F(RidingButtons, ALeanHeldWhileTheLevelReloadsDoesNotLeanTheNextBike) {
    ready();
    load(std::string("0.05 touch down ") + kLeanBack + "\n0.5 touch up\n");
    run(0.3);
    ASSERT_EQ(Motorcycle_Controller::CheckRotation, 1);
    // The old scene goes with the button, so no release comes for it.
    ASSERT_TRUE(engine().scenes().switchNow("TestTrack"));
    run(0.1);
    EXPECT_EQ(Motorcycle_Controller::CheckRotation, 0);
    run(0.4);
}

}  // namespace
