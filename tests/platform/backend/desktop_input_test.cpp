// The desktop's input as the game sees it: SDL events made by hand (no window needed) go through
// DesktopInput and the devices' event stream into Input and into the widgets, with the ads on top.

#include <gmock/gmock.h>

#include <algorithm>
#include <sstream>

#include "platform/backend/ad_overlays.hpp"
#include "platform/backend/desktop_input.hpp"
#include "platform/backend/device_input.hpp"
#include "platform/core/game_object.hpp"
#include "platform/input/input.hpp"
#include "platform/services/local_ads_sdk.hpp"
#include "platform/services/local_dialog_plugin.hpp"
#include "platform/services/outside_services.hpp"
#include "platform/ui/widgets.hpp"
#include "support/held_ads.hpp"
#include "support/test_engine.hpp"

namespace {

using platform::Button;
using platform::GameObject;
using platform::TouchPhase;
using platform::backend::AdOverlays;
using platform::backend::DesktopInput;
using platform::backend::DeviceInput;

/// A riding screen in miniature: brake and throttle in the bottom corners, a pause button at
/// the top right, and an optional panel over the brake.
class DesktopInputTest : public testing_support::EngineTest {
  protected:
    // The counts start at zero and the map makes an entry on first use, so asking about a button
    // that was never touched reads 0.
    struct Counts {
        int press = 0, release = 0, click = 0;
    };
    std::map<std::string, Counts> counts;
    // The scene owns this object. It is set while the riding scene is built, so it stays null in a
    // fixture that replaces SetUp without calling this one.
    GameObject* cover = nullptr;
    // Declared before input, which is given a reference to it: members are destroyed in reverse
    // order, so input goes first.
    std::unique_ptr<DeviceInput> devices;
    std::unique_ptr<DesktopInput> input;

    // The scene is built before the devices, and the window is then given the canvas's own size,
    // so window pixels and canvas pixels are the same in most of these tests.
    void SetUp() override {
        openScene("Riding", [&](platform::Scene& s) {
            GameObject& canvas = s.createObject("Canvas");
            // An anchor is a fraction of the canvas from its top left and the offset is added to
            // it. On 1280 by 720, {0, 1} with {110, -110} gives (110, 610). By the same sum the
            // throttle is at (1170, 610) and the pause button at (1220, 50).
            addButton(s, canvas, "Brake",
                      {.anchor = {0, 1}, .offset = {110, -110}, .size = {150, 150}});
            addButton(s, canvas, "Throttle",
                      {.anchor = {1, 1}, .offset = {-110, -110}, .size = {150, 150}});
            addButton(s, canvas, "Pause",
                      {.anchor = {1, 0}, .offset = {-60, 50}, .size = {80, 64}});
            // The cover is created after the buttons under the same canvas, so it is drawn over
            // them. It has the brake's centre and twice its width and height, so a pointer on the
            // brake is also on the cover. It starts inactive to leave the other tests alone.
            cover = &s.createObject("Cover", &canvas);
            auto& image = cover->addComponent<platform::Image>();
            image.rect = {.anchor = {0, 1}, .offset = {110, -110}, .size = {300, 300}};
            image.color = {0, 0, 0, 0.9f};
            cover->setActive(false);
        });
        devices = std::make_unique<DeviceInput>(engine());
        input = std::make_unique<DesktopInput>(engine(), *devices);
        devices->setWindowSize({1280, 720});
    }
    // The callbacks outlive this call, so they hold their own copy of the name. Press, release and
    // click are counted apart because a pointer that slides away must give the first two without
    // the third.
    void addButton(platform::Scene& s, GameObject& canvas, const std::string& name,
                   platform::Rect rect) {
        GameObject& o = s.createObject(name, &canvas);
        auto& b = o.addComponent<Button>();
        b.rect = rect;
        b.onPress.add("count", [this, name] { ++counts[name].press; });
        b.onRelease.add("count", [this, name] { ++counts[name].release; });
        b.onClick.add("count", [this, name] { ++counts[name].click; });
    }

    // SDL_Event is a union, so just the member that belongs to the type is filled: motion for a
    // move, button for a press or a release. Coordinates are window pixels from the top left.
    static SDL_Event mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    // Unlike the mouse, SDL gives a finger's place as a fraction of the window from 0 to 1, so
    // callers divide pixels by 1280 and 720.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // SDL marks the repeats of a held key with this flag, and they arrive as further key-down
    // events.
    static SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    /// One frame's pump with these events, then the frame.
    void pump(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events) input->handle(e);
        devices->finishPump();
        frames(1);
    }
    // The layout follows the ads that are up, so a test pumps at least once after showing or
    // loading an ad before it reads a rectangle from here.
    const platform::backend::AdLayout& ads() { return devices->ads().layout(); }
    const std::vector<platform::Touch>& touches() { return engine().input().touches(); }
    Button& button(const char* name) { return *engine().find(name)->getComponent<Button>(); }
};

// Brake's centre on the canvas: (110, 610) from the top left.
constexpr int kBrakeX = 110, kBrakeY = 610;

TEST_F(DesktopInputTest, HeldRidingButtonStaysPressedUntilThePointerComesUp) {
    pump({mouse(SDL_MOUSEBUTTONDOWN, kBrakeX, kBrakeY)});
    EXPECT_EQ(counts["Brake"].press, 1);
    // The device layer's own idea of what is held is checked beside the button's callbacks,
    // because the two could disagree.
    EXPECT_TRUE(devices->holds(button("Brake")));
    ASSERT_EQ(touches().size(), 1u);
    EXPECT_EQ(touches()[0].fingerId, 0);
    EXPECT_EQ(touches()[0].phase, TouchPhase::Began);
    // The window counts y from the top and touches count it from the bottom: 720 - 610 gives 110.
    EXPECT_EQ(touches()[0].position, glm::vec2(kBrakeX, 720 - kBrakeY));  // origin bottom left
    EXPECT_TRUE(engine().find("Brake")->getComponent<Button>() != nullptr);

    pump({});
    pump({});
    ASSERT_EQ(touches().size(), 1u);
    EXPECT_EQ(touches()[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(counts["Brake"].release, 0) << "holding is not releasing";

    // The pointer moves to (130, 600), still inside the 150-pixel button, so the press goes on.
    // Moving up by 10 lowers the window's y but raises the touch's, hence a delta of (20, 10).
    pump({mouse(SDL_MOUSEMOTION, kBrakeX + 20, kBrakeY - 10)});
    ASSERT_EQ(touches().size(), 1u);
    EXPECT_EQ(touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(touches()[0].deltaPosition, glm::vec2(20, 10));

    // Coming up over the same button makes a click as well as a release. The touch stays in the
    // list as Ended for this frame and is gone after the next pump.
    pump({mouse(SDL_MOUSEBUTTONUP, kBrakeX + 20, kBrakeY - 10)});
    EXPECT_EQ(counts["Brake"].release, 1);
    EXPECT_EQ(counts["Brake"].click, 1);
    EXPECT_FALSE(devices->holds(button("Brake")));
    ASSERT_EQ(touches().size(), 1u);
    EXPECT_EQ(touches()[0].phase, TouchPhase::Ended);
    pump({});
    EXPECT_TRUE(touches().empty());
    EXPECT_EQ(counts["Throttle"].press + counts["Pause"].press, 0);
}

TEST_F(DesktopInputTest, SlidingOffAButtonReleasesItWithoutAClick) {
    // Press and slide arrive in one pump, and the second pump lifts the pointer over empty canvas.
    // The release count stays at one over both, so lifting does not release the button a second
    // time.
    pump({mouse(SDL_MOUSEBUTTONDOWN, kBrakeX, kBrakeY), mouse(SDL_MOUSEMOTION, 640, 360)});
    pump({mouse(SDL_MOUSEBUTTONUP, 640, 360)});
    EXPECT_EQ(counts["Brake"].press, 1);
    EXPECT_EQ(counts["Brake"].release, 1) << "a riding button must never stick";
    EXPECT_EQ(counts["Brake"].click, 0);
}

TEST_F(DesktopInputTest, TapWithinOneFrameReportsBeganThenEnded) {
    // A touch has one phase per frame, so a tap that begins and ends within a pump is spread over
    // two frames: Began now, Ended in the next. The button does not wait and counts its click at
    // once.
    pump({mouse(SDL_MOUSEBUTTONDOWN, 1220, 50), mouse(SDL_MOUSEBUTTONUP, 1220, 50)});
    EXPECT_EQ(counts["Pause"].click, 1);
    ASSERT_EQ(touches().size(), 1u);
    EXPECT_EQ(touches()[0].phase, TouchPhase::Began);
    pump({});
    ASSERT_EQ(touches().size(), 1u);
    EXPECT_EQ(touches()[0].phase, TouchPhase::Ended);
}

TEST_F(DesktopInputTest, TwoFingersHoldBrakeAndThrottleAtOnce) {
    // The ids are deliberately large and out of order. What the game gets are other numbers, which
    // must differ from each other and stay above the mouse's 0.
    pump({finger(SDL_FINGERDOWN, 77, 110.0f / 1280, 610.0f / 720),
          finger(SDL_FINGERDOWN, 12, 1170.0f / 1280, 610.0f / 720)});
    EXPECT_TRUE(devices->holds(button("Brake")));
    EXPECT_TRUE(devices->holds(button("Throttle")));
    ASSERT_EQ(touches().size(), 2u);
    EXPECT_NE(touches()[0].fingerId, touches()[1].fingerId);
    EXPECT_GE(std::min(touches()[0].fingerId, touches()[1].fingerId), 1) << "0 is the mouse";

    // Lifting one finger ends just the touch with that id: the brake clicks and the throttle is
    // still held.
    pump({finger(SDL_FINGERUP, 77, 110.0f / 1280, 610.0f / 720)});
    EXPECT_FALSE(devices->holds(button("Brake")));
    EXPECT_TRUE(devices->holds(button("Throttle")));
    EXPECT_EQ(counts["Brake"].click, 1);
    EXPECT_EQ(counts["Throttle"].release, 0);
}

TEST_F(DesktopInputTest, WhatIsDrawnOnTopDecidesWhatAPointerPresses) {
    struct Case {
        const char* what;
        bool coverShown;
        float coverAlpha;
        bool brakeActive;
        int brakePresses;
    };
    // The rows separate being active from being visible. A panel with alpha 0 is active but lets
    // the press through, while one with 0.9 stops it.
    const Case cases[] = {
        {"nothing over the brake", false, 0.9f, true, 1},
        {"a dark panel over it", true, 0.9f, true, 0},
        {"a clear panel over it", true, 0.0f, true, 1},
        {"the brake hidden", false, 0.9f, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases run in one scene, so the counts are cleared and the cover, its alpha and the
        // brake are set again for each, whatever the last case left.
        counts.clear();
        cover->setActive(c.coverShown);
        cover->getComponent<platform::Image>()->color.a = c.coverAlpha;
        engine().find("Canvas")->transform().find("Brake")->gameObject().setActive(c.brakeActive);
        pump({mouse(SDL_MOUSEBUTTONDOWN, kBrakeX, kBrakeY)});
        pump({mouse(SDL_MOUSEBUTTONUP, kBrakeX, kBrakeY)});
        EXPECT_EQ(counts["Brake"].press, c.brakePresses);
        EXPECT_EQ(counts["Brake"].click, c.brakePresses);
    }
}

TEST_F(DesktopInputTest, CanvasStretchesOverASmallerWindow) {
    // The canvas keeps its 1280 by 720 layout while the window halves, so the brake's centre is
    // now at window pixel (55, 305). Touches are in window pixels, not canvas pixels, which gives
    // a position of (55, 360 - 305) = (55, 55).
    devices->setWindowSize({640, 360});
    EXPECT_EQ(engine().app().screenWidth, 640);
    EXPECT_EQ(engine().app().screenHeight, 360);
    pump({mouse(SDL_MOUSEBUTTONDOWN, kBrakeX / 2, kBrakeY / 2)});
    EXPECT_EQ(counts["Brake"].press, 1);
    ASSERT_EQ(touches().size(), 1u);
    EXPECT_EQ(touches()[0].position, glm::vec2(kBrakeX / 2, 360 - kBrakeY / 2));
}

TEST_F(DesktopInputTest, KeysArriveByTheirLowerCaseNames) {
    const std::pair<SDL_Keycode, const char*> names[] = {
        {SDLK_LEFT, "left"},     {SDLK_RIGHT, "right"}, {SDLK_UP, "up"},
        {SDLK_DOWN, "down"},     {SDLK_a, "a"},         {SDLK_r, "r"},
        {SDLK_ESCAPE, "escape"}, {SDLK_SPACE, "space"}, {SDLK_RETURN, "return"},
    };
    // The names are a contract with the key map and the game's own lookups, which use the same
    // lower-case strings.
    for (auto [sym, name] : names) EXPECT_EQ(DesktopInput::keyName(sym), name);

    pump({key(SDL_KEYDOWN, SDLK_RIGHT)});
    EXPECT_TRUE(engine().input().getKeyDown("right"));
    EXPECT_FLOAT_EQ(engine().input().getAxisRaw("Horizontal"), 1.0f);
    // After a repeat the key still reads as held, but the "went down" answer stays limited to the
    // first frame.
    pump({key(SDL_KEYDOWN, SDLK_RIGHT, true)});
    EXPECT_FALSE(engine().input().getKeyDown("right")) << "key repeat is not a new press";
    EXPECT_TRUE(engine().input().getKey("right"));

    // A key let go while another window has the focus sends no key-up here, so losing the focus
    // has to release what is held.
    SDL_Event focusLost{};
    focusLost.type = SDL_WINDOWEVENT;
    focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    pump({focusLost});
    EXPECT_FALSE(engine().input().getKey("right")) << "a key let go in another window stays held";
}

// A native dialog is modal: while it is up nothing of the player's devices reaches the game
// under it, whatever the device, and once it is answered they all do again.
TEST_F(DesktopInputTest, NothingReachesTheGameUnderAModalDialog) {
    auto pad = [](Uint32 type, Uint8 b) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.button = b;
        return e;
    };
    // The stick is pushed fully to the right, so a leak past the dialog would show as a Horizontal
    // of 1.
    SDL_Event stick{};
    stick.type = SDL_CONTROLLERAXISMOTION;
    stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    stick.caxis.value = 32767;
    const platform::Input& in = engine().input();
    pump({key(SDL_KEYDOWN, SDLK_UP)});  // held from before the dialog
    // The cast gives null if the service is of another kind, so it is asserted before the dialog
    // is opened through it.
    auto* dialogs = dynamic_cast<platform::LocalDialogPlugin*>(
        platform::outsideServices()->dialogPluginClass().get());
    ASSERT_NE(dialogs, nullptr);
    dialogs->dialogBoxWithOneButton("Title", "Message", "OK", "", "Tag");

    // One pump carries a key, two pad buttons, the stick and the mouse, so each kind of device is
    // tried under the same dialog. The mouse is also let go under it, which leaves no pointer half
    // pressed for later.
    pump({key(SDL_KEYDOWN, SDLK_RIGHT), pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A),
          pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B), stick,
          mouse(SDL_MOUSEBUTTONDOWN, kBrakeX, kBrakeY)});
    pump({mouse(SDL_MOUSEBUTTONUP, kBrakeX, kBrakeY)});
    EXPECT_FALSE(in.getKey("up")) << "a key held from before";
    EXPECT_FALSE(in.getKey("right"));
    EXPECT_FALSE(in.getJoystickButton(2)) << "pad A, the throttle";
    EXPECT_FALSE(in.getJoystickButton(1)) << "pad B, the brake";
    EXPECT_FLOAT_EQ(in.getAxisRaw("Horizontal"), 0.0f) << "the stick";
    EXPECT_TRUE(touches().empty());
    EXPECT_EQ(counts["Brake"].press, 0);

    // The dialog hides the devices' state without forgetting it. Up was never released, so it
    // reads as held again. RIGHT and the stick both went over during the dialog and never came
    // back, so Horizontal is 1 although neither is sent again.
    ASSERT_TRUE(dialogs->press(platform::DialogButton::Positive));
    pump({pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A)});
    EXPECT_TRUE(in.getKey("up")) << "still held, it reads again";
    EXPECT_TRUE(in.getJoystickButton(2));
    EXPECT_FLOAT_EQ(in.getAxisRaw("Horizontal"), 1.0f);
}

TEST_F(DesktopInputTest, ControllerDrivesTheAxesAndRidingButtons) {
    auto axis = [](Uint8 a, Sint16 v) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = a;
        e.caxis.value = v;
        return e;
    };
    auto pad = [](Uint32 type, Uint8 b) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.button = b;
        return e;
    };
    const platform::Input& in = engine().input();
    // SDL reports a stick pushed up as a negative value, so the sign is turned: -32767 must read
    // as +1.
    pump({axis(SDL_CONTROLLER_AXIS_LEFTX, 32767), axis(SDL_CONTROLLER_AXIS_LEFTY, -32767)});
    EXPECT_FLOAT_EQ(in.getAxisRaw("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(in.getAxisRaw("Vertical"), 1.0f) << "stick up is Vertical +1";
    // 3000 of 32767 is about 0.09 of the way, and it has to read as exactly 0, not as a small
    // lean.
    pump({axis(SDL_CONTROLLER_AXIS_LEFTX, 3000), axis(SDL_CONTROLLER_AXIS_LEFTY, 0)});
    EXPECT_FLOAT_EQ(in.getAxisRaw("Horizontal"), 0.0f) << "a resting stick's drift is ignored";
    // The left stick still rests at 3000 here, and the directional pad alone takes the axis to -1.
    pump({pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
          pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A)});
    EXPECT_FLOAT_EQ(in.getAxisRaw("Horizontal"), -1.0f);
    EXPECT_TRUE(in.getJoystickButton(2));
    EXPECT_FALSE(in.getJoystickButton(1));
    // Throttle and brake change over within one pump, so neither may linger from the frame before.
    // Joystick button 2 is pad A and 1 is pad B.
    pump({pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A),
          pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B)});
    EXPECT_FALSE(in.getJoystickButton(2));
    EXPECT_TRUE(in.getJoystickButton(1));
}

TEST_F(DesktopInputTest, TiltKeysStandInForAMissingAccelerometer) {
    pump({key(SDL_KEYDOWN, SDLK_q)});
    EXPECT_FLOAT_EQ(engine().input().acceleration().x, -DeviceInput::kTilt);
    // Letting go of Q and pressing E in the same pump must end at the full tilt the other way, not
    // at level.
    pump({key(SDL_KEYUP, SDLK_q), key(SDL_KEYDOWN, SDLK_e)});
    EXPECT_FLOAT_EQ(engine().input().acceleration().x, DeviceInput::kTilt);
    pump({key(SDL_KEYUP, SDLK_e)});
    EXPECT_FLOAT_EQ(engine().input().acceleration().x, 0.0f);
    EXPECT_FLOAT_EQ(engine().input().acceleration().y, -1.0f);

    // SDL gives acceleration in metres per second squared, so the game's value is divided by
    // standard gravity and has its sign turned: -0.5 g becomes 0.5 and 0.8 g becomes -0.8. Q goes
    // down in the same pump, and x still follows the sensor.
    SDL_Event sensor{};
    sensor.type = SDL_SENSORUPDATE;
    sensor.sensor.data[0] = -0.5f * SDL_STANDARD_GRAVITY;
    sensor.sensor.data[1] = 0.8f * SDL_STANDARD_GRAVITY;
    pump({sensor, key(SDL_KEYDOWN, SDLK_q)});
    EXPECT_NEAR(engine().input().acceleration().x, 0.5f, 1e-5f) << "a real accelerometer wins";
    EXPECT_NEAR(engine().input().acceleration().y, -0.8f, 1e-5f);
}

TEST_F(DesktopInputTest, RemappedKeysReachTheGameUnderTheNamesTheyAreBoundTo) {
    platform::InputMapping& mapping = engine().input().mapping();
    // The first name is the one the game asks for, the second the physical key that now works it.
    mapping.bindKey("up", "k");
    mapping.bindKey("q", "z");
    const platform::Input& in = engine().input();

    pump({key(SDL_KEYDOWN, SDLK_k)});
    EXPECT_TRUE(in.getKey("up"));
    EXPECT_FLOAT_EQ(in.getAxisRaw("Vertical"), 1.0f) << "k works the throttle";
    EXPECT_EQ(in.rawKeyDown(), "k");
    // Both names for the key can be asked for: getKey and the axes follow the binding, rawKeyDown
    // reports the physical key before it.
    pump({key(SDL_KEYUP, SDLK_k), key(SDL_KEYDOWN, SDLK_UP)});
    EXPECT_FLOAT_EQ(in.getAxisRaw("Vertical"), 0.0f) << "Up's own name now works from k only";
    EXPECT_EQ(in.rawKeyDown(), "up") << "the binding screen still hears it";
    pump({key(SDL_KEYUP, SDLK_UP), key(SDL_KEYDOWN, SDLK_z)});
    EXPECT_FLOAT_EQ(in.acceleration().x, -DeviceInput::kTilt) << "z tilts as q did";

    // A binding changed while a key is held: it comes up under the name it went down under.
    pump({key(SDL_KEYUP, SDLK_z), key(SDL_KEYDOWN, SDLK_k)});
    // K went down as "up" and is bound to "down" while held. If its release were looked up in the
    // new binding, "up" would never come up and the throttle would stick.
    mapping.bindKey("down", "k");
    pump({key(SDL_KEYUP, SDLK_k)});
    EXPECT_FALSE(in.getKey("up"));
    EXPECT_FALSE(in.getKey("down"));
}

TEST_F(DesktopInputTest, RemappedPadButtonsAndTiltSensitivityReachTheGame) {
    auto pad = [](Uint32 type, Uint8 b) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.button = b;
        return e;
    };
    platform::InputMapping& mapping = engine().input().mapping();
    // These bindings move the throttle from A to the right shoulder button and leaning back from
    // the directional pad to X. They are made before any event, so nothing is held across the
    // change.
    mapping.bindPad(platform::PadControl::Throttle, "rb");
    mapping.bindPad(platform::PadControl::LeanBack, "x");
    mapping.tiltSensitivity = 2.0f;
    const platform::Input& in = engine().input();

    // A is heard under its raw name though it no longer works joystick button 2, just as with
    // keys.
    pump({pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A)});
    EXPECT_FALSE(in.getJoystickButton(2)) << "A no longer works the throttle";
    EXPECT_EQ(in.rawPadButtonDown(), "a");
    pump({pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER),
          pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X)});
    EXPECT_TRUE(in.getJoystickButton(2));
    EXPECT_FLOAT_EQ(in.getAxisRaw("Horizontal"), -1.0f);
    pump({pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
          pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_X)});
    EXPECT_FLOAT_EQ(in.getAxisRaw("Horizontal"), 0.0f) << "the pad's left was given to X";

    // The sensitivity multiplies the tilt keys as well as the sensor, so E gives twice kTilt.
    pump({key(SDL_KEYDOWN, SDLK_e)});
    EXPECT_FLOAT_EQ(in.acceleration().x, 2.0f * DeviceInput::kTilt);
    SDL_Event sensor{};
    sensor.type = SDL_SENSORUPDATE;
    // 0.7 g turns to -0.7, doubled that is -1.4, and the result is held at -1.
    sensor.sensor.data[0] = 0.7f * SDL_STANDARD_GRAVITY;
    pump({sensor});
    EXPECT_FLOAT_EQ(in.acceleration().x, -1.0f) << "twice -0.7 g, held to the device's range";
}

TEST_F(DesktopInputTest, WindowCloseQuitsTheGame) {
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    // Closing the window leaves a request that can be read from the application, and the frame in
    // this pump still runs.
    pump({close});
    EXPECT_TRUE(engine().app().quitRequested());
}

TEST_F(DesktopInputTest, APumpsEventsArePlacedOnTheFrameByHowLongAgoTheyCame) {
    // SDL's clock reads 10000 ms at the pump; the frame spans 80 ms of unscaled time.
    auto at = [](SDL_Event e, Uint32 ms) {
        e.common.timestamp = ms;
        return e;
    };
    // The second argument is SDL's clock at the pump. The difference between it and the event's
    // stamp is the event's age, and nothing reaches the game until it is placed and played.
    input->queue(at(key(SDL_KEYDOWN, SDLK_LEFT), 9990), 10000);  // 10 ms before the pump
    input->queue(at(key(SDL_KEYUP, SDLK_LEFT), 10000), 10000);   // at the pump
    // Queued last though stamped earliest, this event does not overtake the others: it is still
    // waiting at 2.075 and has been played by 2.08.
    input->queue(at(key(SDL_KEYDOWN, SDLK_UP), 9500), 10000);    // before the frame began
    EXPECT_FALSE(engine().input().getKey("left")) << "the player's input waits for its moment";
    // The pump's moment matches the end of the frame, 2.08. LEFT came 10 ms before it, so it is
    // due at 2.07.
    input->place(2.0, 2.08);
    ASSERT_TRUE(input->nextTime());
    EXPECT_NEAR(*input->nextTime(), 2.07, 1e-9);
    // Playing up to 2.075 takes LEFT going down at 2.07 but not its release at 2.08, so the game
    // can see a key that was held for just part of a frame.
    input->playUntil(2.075);
    EXPECT_TRUE(engine().input().getKey("left"));
    EXPECT_FALSE(engine().input().getKey("up")) << "what came after waits";
    input->playUntil(2.08);
    EXPECT_FALSE(engine().input().getKey("left"));
    EXPECT_TRUE(engine().input().getKey("up")) << "a stall's old event goes at the frame's start";
    EXPECT_FALSE(input->nextTime());

    // The window's own events go at once, after the input that came before them: a key down
    // and the focus lost leave nothing held.
    input->queue(at(key(SDL_KEYDOWN, SDLK_RIGHT), 10010), 10020);
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input->queue(at(lost, 10015), 10020);
    EXPECT_FALSE(input->nextTime());
    EXPECT_FALSE(engine().input().getKey("right"));
    EXPECT_FALSE(engine().input().getKey("up"));
}

// --- ads over the game ------------------------------------------------------------------------

class AdsOverTheGame : public DesktopInputTest {
  protected:
    // A cast to a reference throws if the engine's ads are of another kind, so the test stops
    // there and not at some later check.
    platform::LocalAdsSdk& sdk() { return dynamic_cast<platform::LocalAdsSdk&>(engine().ads()); }
    // This is built along with the fixture, before SetUp, so the engine and its ads must already
    // exist when the fixture is constructed.
    testing_support::HeldAds held{sdk()};
    // The base goes first because the riding scene and the devices are needed under the ads. With
    // no load delay, an ad asked for is ready after the two frames the tests wait.
    void SetUp() override {
        DesktopInputTest::SetUp();
        sdk().settings.loadDelaySeconds = 0.0;
        sdk().settings.closeUnseen = false;  // as the desktop has it: the player closes them
    }
    // The rectangle holds left, top, width and height, so half the size is added to reach the
    // middle. It is read afresh at each call because it depends on the ad that is up.
    glm::ivec2 closeButton() {
        const glm::vec4 r = ads().closeButton;
        return {static_cast<int>(r.x + r.z / 2), static_cast<int>(r.y + r.w / 2)};
    }
    // Press and release fall in separate frames, as in a real tap, so what lies under the pointer
    // can react to each.
    void tap(glm::ivec2 at) {
        pump({mouse(SDL_MOUSEBUTTONDOWN, at.x, at.y)});
        pump({mouse(SDL_MOUSEBUTTONUP, at.x, at.y)});
    }
    // This counts the recorded events of that name, so a test that goes through several ads clears
    // held.events between them.
    int rewards() { return held.count("rewarded video reward"); }
};

TEST_F(AdsOverTheGame, FullScreenAdTakesEveryPointerUntilClosed) {
    held.loadInterstitial();
    frames(2);
    held.showInterstitial();
    tap({kBrakeX, kBrakeY});
    EXPECT_EQ(counts["Brake"].press, 0) << "the game under the ad must not react";
    EXPECT_TRUE(touches().empty());
    ASSERT_TRUE(sdk().fullScreenAd());
    // The same pointer that got nothing from the game closes the ad, and the brake answers again
    // from the next tap.
    tap(closeButton());
    EXPECT_FALSE(sdk().fullScreenAd());
    tap({kBrakeX, kBrakeY});
    EXPECT_EQ(counts["Brake"].click, 1);
}

TEST_F(AdsOverTheGame, RewardedVideoPaysOnlyAfterItsCountdown) {
    // Both rounds show the ad and close it by the same button. Just the waiting differs, so the
    // reward can depend on nothing else.
    for (bool waitItOut : {false, true}) {
        SCOPED_TRACE(waitItOut ? "watched to the end" : "closed early");
        held.events.clear();
        held.loadRewarded();
        frames(2);
        held.showRewarded();
        // One pump lays the ad out, which gives the countdown and the close button their first
        // values.
        pump({});
        EXPECT_EQ(ads().rewardSecondsLeft, static_cast<int>(AdOverlays::kRewardedSeconds));
        // The extra tenth of a second carries the wait clearly past the end of the countdown.
        if (waitItOut) seconds(AdOverlays::kRewardedSeconds + 0.1);
        tap(closeButton());
        frames(1);  // ad events arrive at the start of a frame
        EXPECT_FALSE(sdk().fullScreenAd());
        EXPECT_EQ(rewards(), waitItOut ? 1 : 0);
    }
}

TEST_F(AdsOverTheGame, BannerTakesOnlyTheTapsOnIt) {
    held.loadBanner();
    frames(2);
    pump({});
    ASSERT_TRUE(ads().banner);
    const glm::vec4 b = *ads().banner;
    // The point lies 10 pixels inside the banner's top left corner. The release goes to the same
    // place, so no pointer is left down when the brake is tried.
    pump({mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(b.x + 10), static_cast<int>(b.y + 10))});
    EXPECT_TRUE(touches().empty());
    pump({mouse(SDL_MOUSEBUTTONUP, static_cast<int>(b.x + 10), static_cast<int>(b.y + 10))});
    tap({kBrakeX, kBrakeY});
    EXPECT_EQ(counts["Brake"].click, 1) << "the banner must leave the riding buttons free";
}

// The medium rectangle is 300 pixels wide: a house ad's headline and body are broken into
// lines that fit it, every word kept.
TEST_F(AdsOverTheGame, RectangleBreaksItsTextIntoLinesThatFit) {
    // With a single house ad in the list, the text that will be drawn is known. The body has 41
    // characters against the 28 allowed below, so it must be broken at least once, while the
    // headline's 24 fit on one line.
    sdk().settings.houseAds = {{.headline = "Fifteen levels to master",
                                .body = "Jumps, gaps and a clock that never waits.",
                                .advertiser = "Stunt Trials"}};
    auto rectangle = sdk().createBannerView("test/rectangle", platform::AdSize::mediumRectangle(),
                                            platform::ScreenAnchor::BottomLeft);
    rectangle->loadAd({});
    frames(2);
    pump({});
    ASSERT_TRUE(ads().rectangle);
    std::vector<std::string> texts;
    // A label's text is used in two ways: with line breaks turned into spaces it must equal the
    // original, which shows that no word was lost, and split at the breaks each line must be short
    // enough.
    for (const auto& c : devices->ads().drawList()) {
        if (c.kind != platform::gui::Command::Kind::Label) continue;
        std::string joined = c.text;
        std::replace(joined.begin(), joined.end(), '\n', ' ');
        texts.push_back(joined);
        std::istringstream lines(c.text);
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(line.size(), 28u) << "'" << line << "' runs out of the rectangle";
    }
    // The rectangle may draw other labels too, so the two texts have to be among them, in any
    // order.
    EXPECT_THAT(texts, testing::IsSupersetOf({"Fifteen levels to master",
                                              "Jumps, gaps and a clock that never waits."}));
}

// --- the real menu under the mouse ------------------------------------------------------------

class MenuUnderTheMouse : public DesktopInputTest {
  protected:
    // This replaces the riding scene's set-up without calling it, so cover stays null and counts
    // stays empty here. The scenes are registered before one is switched to, and the devices are
    // made once the menu is up.
    void SetUp() override {
        registerGameScenes();
        ASSERT_TRUE(engine().scenes().switchNow("Mainmenu"));
        devices = std::make_unique<DeviceInput>(engine());
        input = std::make_unique<DesktopInput>(engine(), *devices);
        devices->setWindowSize({1280, 720});
        pump({});
    }
    /// The centre of a widget on the canvas (window pixels here: the window is the canvas).
    glm::ivec2 centreOf(const char* name) {
        // The lookup includes inactive objects, so a centre can be asked for whether or not the
        // widget is showing. The name has to exist, as the result is used unchecked.
        auto* o = engine().scenes().active().findIncludingInactive(name);
        const glm::vec4 r = o->getComponent<platform::Widget>()->canvasRect();
        return {static_cast<int>(r.x + r.z / 2), static_cast<int>(r.y + r.w / 2)};
    }
    void click(glm::ivec2 at) {
        pump({mouse(SDL_MOUSEBUTTONDOWN, at.x, at.y)});
        pump({mouse(SDL_MOUSEBUTTONUP, at.x, at.y)});
    }
    // The plain find passes over inactive objects, so a hidden panel counts as not shown even
    // though it is still in the scene.
    bool shown(const char* name) { return engine().find(name) != nullptr; }
};

TEST_F(MenuUnderTheMouse, PlayThenTheDialogsGarageLeavesNothingOfTheDialogToClick) {
    seconds(4.1);
    click(centreOf("PlayButton"));
    ASSERT_TRUE(shown("GarageDialogue"));
    // The place is taken while the dialog is up and kept as a bare point, because the later click
    // is about what lies there once the dialog has gone.
    const glm::ivec2 levels = centreOf("DialogMissionButton");
    click(centreOf("DialogGarageButton"));
    seconds(4.1);
    ASSERT_TRUE(shown("VehicleSelectionPanel"));
    // Where the dialog's LEVELS button was, the open garage lies: a click there starts nothing.
    click(levels);
    // Time is given to pass before looking, so a level load that the click started with a delay
    // would show up as "Loading".
    seconds(4.1);
    EXPECT_FALSE(shown("Loading"));
    click(centreOf("GarageBackButton"));
    seconds(1.1);
    EXPECT_TRUE(shown("MainMenuPanel")) << "BACK still answers the mouse";
    EXPECT_FALSE(shown("Loading"));
}

}  // namespace
