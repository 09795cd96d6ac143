/*
 * SDL events enter through queue, which stores the player's input with its age and hands other
 * events straight to handle. Once the frame's stretch of time is known, place turns ages into
 * moments, and playUntil passes the due events, oldest first, to that same handle. From there
 * SDL's codes, units and axis directions are translated into DeviceInput calls, while a quit goes
 * to the engine's app. The order of calls in a frame is queue, place, playUntil; an event not
 * placed yet carries the moment 0. Reasons to redraw gather in pictureLost_ until it is taken.
 */
#include "platform/backend/desktop_input.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "platform/backend/device_input.hpp"
#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"

namespace platform::backend {

namespace {

// Sint16 reaches one further down than up, so -32768 gives slightly less than -1 and needs the
// clamp. The dead zone cuts without rescaling: raw 6553 gives 0, while 6554 passes as about 0.2.
float axisValue(Sint16 raw) {
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    return std::abs(v) < DesktopInput::kStickDeadZone ? 0.0f : v;
}

// False leaves `button` untouched and tells the caller to drop the event, as for the start button.
bool padButtonOf(Uint8 sdlButton, PadButton& button) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A:
            button = PadButton::A;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            button = PadButton::B;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            button = PadButton::X;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            button = PadButton::Y;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            button = PadButton::LeftShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            button = PadButton::RightShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            button = PadButton::DpadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            button = PadButton::DpadRight;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            button = PadButton::DpadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            button = PadButton::DpadDown;
            return true;
        default:
            return false;
    }
}

// Mouse positions are already in window units, so unlike fingers they need no scaling.
glm::vec2 mouseAt(int x, int y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}

}  // namespace

DesktopInput::DesktopInput(Engine& engine, DeviceInput& devices)
    : engine_(engine), devices_(devices) {}

// The raw SDL handles are owned here, so this must run while SDL is still initialised.
DesktopInput::~DesktopInput() {
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
    for (SDL_Sensor* s : sensors_) SDL_SensorClose(s);
}

// Call it once: a second call would add the same sensors to the list again. A sensor that fails to
// open is skipped.
void DesktopInput::openDevices() {
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        if (SDL_Sensor* s = SDL_SensorOpen(i)) {
            sensors_.push_back(s);
            log::info("Input", "accelerometer '{}'",
                      SDL_SensorGetName(s) ? SDL_SensorGetName(s) : "?");
        }
    }
    // Also reached when an accelerometer is attached but none could be opened.
    if (sensors_.empty()) log::info("Input", "no accelerometer, Q and E tilt the device");
}

// The cast to unsigned char matters because std::tolower is undefined for negative values, which
// the bytes of non-ASCII key names can be. A key SDL has no name for gives an empty string, which
// DeviceInput::key ignores.
std::string DesktopInput::keyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

void DesktopInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            engine_.app().quit();
            break;
        case SDL_WINDOWEVENT:
            handleWindow(e.window);
            break;
        case SDL_APP_DIDENTERFOREGROUND:  // a phone may have dropped the surface meanwhile
            pictureLost_ = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is dropped, so a held key counts as one press however long it stays
            // down.
            if (!e.key.repeat) devices_.key(keyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as fingers; the copies SDL makes of them as mouse events go.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                devices_.pointerDown(DeviceInput::kMouse, mouseAt(e.button.x, e.button.y));
            else
                devices_.pointerUp(DeviceInput::kMouse, mouseAt(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            devices_.pointerMoved(DeviceInput::kMouse, mouseAt(e.motion.x, e.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives fingers as fractions of the window: (0.5, 0.25) in 1280 by 720 becomes
            // (640, 180).
            const glm::vec2 at = glm::vec2(e.tfinger.x, e.tfinger.y) * devices_.windowSize();
            // Clearing the sign bit keeps a finger's id from ever equalling kMouse or
            // kScriptedFinger, which are negative.
            const auto finger = static_cast<PointerId>(e.tfinger.fingerId) & 0x7fffffffffffffff;
            if (e.type == SDL_FINGERDOWN) devices_.pointerDown(finger, at);
            if (e.type == SDL_FINGERMOTION) devices_.pointerMoved(finger, at);
            if (e.type == SDL_FINGERUP) devices_.pointerUp(finger, at);
            break;
        }
        // A device held upright reads about (0, 9.81, 0) here and goes on as (0, -1, 0), the value
        // DeviceInput starts with.
        case SDL_SENSORUPDATE:
            // SDL gives the push that holds the device up, in m/s^2; the game reads gravity in g.
            devices_.accelerometer(
                -glm::vec3(e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]) /
                SDL_STANDARD_GRAVITY);
            break;
        default:
            handleController(e);
            break;
    }
}

// A type left out of this list is handled at once by queue and so overtakes input still waiting.
// Controllers being added or removed are left out, as they change which devices are open.
bool DesktopInput::isPlayerInput(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
        case SDL_SENSORUPDATE:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            return true;
        default:
            return false;
    }
}

// Entries are appended as they arrive, and nextTime and playUntil rely on that order because they
// look at the front alone. The flush below uses infinity as its limit, which empties the queue
// whether or not its entries were placed.
void DesktopInput::queue(const SDL_Event& e, Uint32 now) {
    if (isPlayerInput(e)) {
        // SDL's millisecond clock wraps; the difference of two readings does not.
        const Uint32 ago = now - e.common.timestamp;
        // With a timestamp of 4294967290 and a clock at 10, the unsigned difference is 16, an age
        // of 0.016 s. An event stamped 5 ms after `now` wraps to a huge difference instead, and
        // the upper half of the range counts as age 0.
        queued_.push_back({e, ago < 0x80000000u ? static_cast<double>(ago) / 1000.0 : 0.0});
        return;
    }
    // What the window does to the devices (a lost focus lets every key go, a pad taken away
    // its buttons) comes after the input that came before it.
    if (e.type == SDL_WINDOWEVENT || e.type == SDL_CONTROLLERDEVICEREMOVED)
        playUntil(std::numeric_limits<double>::infinity());
    handle(e);
}

// For a stretch from 10.0 to 10.1, an age of 0.03 lands at 10.07, and an age of 0.5 would fall at
// 9.6 and is moved up to 10.0. Older events stand further forward in the queue, so the moments
// rise from front to back.
void DesktopInput::place(double start, double end) {
    for (Queued& q : queued_) q.at = std::max(start, end - q.age);
}

// Only looks at the front; the event stays queued until playUntil takes it.
std::optional<double> DesktopInput::nextTime() const {
    if (queued_.empty()) return std::nullopt;
    return queued_.front().at;
}

void DesktopInput::playUntil(double now) {
    while (!queued_.empty() && queued_.front().at <= now) {
        // Copied because pop_front destroys the queue's own entry before handle reads the event.
        const SDL_Event e = queued_.front().event;
        queued_.pop_front();
        handle(e);
    }
}

void DesktopInput::handleWindow(const SDL_WindowEvent& e) {
    // The new size goes to the devices at once, since later pointer positions are scaled by it.
    if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED) devices_.setWindowSize({e.data1, e.data2});
    if (e.event == SDL_WINDOWEVENT_CLOSE) engine_.app().quit();
    if (e.event == SDL_WINDOWEVENT_FOCUS_LOST) devices_.focusLost();
    switch (e.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            pictureLost_ = true;
            break;
        default:
            break;
    }
}

void DesktopInput::handleController(const SDL_Event& e) {
    PadButton button{};
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device `which` is an index to open by; for a removed one it is an
            // instance id, hence the different lookup below.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                controllers_.push_back(c);
                log::info("Input", "controller '{}'",
                          SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?");
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            std::erase_if(controllers_, [&](SDL_GameController* c) {
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != e.cdevice.which)
                    return false;
                SDL_GameControllerClose(c);
                return true;
            });
            // An axis event updates one half of stick_, so a leftover value would come back with
            // the next event of the other axis.
            stick_ = glm::vec2(0.0f);
            devices_.padRemoved();
            break;
        case SDL_CONTROLLERAXISMOTION:
            // Each event carries a single axis; stick_ remembers the other so that padStick gets
            // the pair.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick_.x = axisValue(e.caxis.value);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick_.y = axisValue(e.caxis.value);
            devices_.padStick({stick_.x, -stick_.y});  // SDL's stick y grows downwards
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (padButtonOf(e.cbutton.button, button))
                devices_.padButton(button, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        default:
            break;
    }
}

}  // namespace platform::backend
