#include "platform/backend/desktop_input.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/backend/ad_overlays.hpp"
#include "platform/backend/widget_walk.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/input/input.hpp"
#include "platform/services/local_ads_sdk.hpp"

namespace platform::backend {

namespace {

/// The top button under a canvas point. An image drawn over a button (and visible) hides it,
/// unless the image is part of that button; labels never do.
Button* buttonAt(Engine& engine, glm::vec2 canvasPoint) {
    const Button* hit = nullptr;
    walkWidgets(engine, [&](const WidgetVisit& v) {
        if (!v.widget.contains(canvasPoint)) return;
        if (auto* b = dynamic_cast<const Button*>(&v.widget)) {
            hit = b;
        } else if (auto* image = dynamic_cast<const Image*>(&v.widget)) {
            if (image->color.a * v.alpha > 0.01f) hit = v.insideButton;
        }
    });
    return const_cast<Button*>(hit);  // the walk hands out const views of the scene's own objects
}

float axisValue(Sint16 raw) {
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    return std::abs(v) < DesktopInput::kStickDeadZone ? 0.0f : v;
}

}  // namespace

DesktopInput::DesktopInput(Engine& engine, AdOverlays& ads) : engine_(engine), ads_(ads) {}

DesktopInput::~DesktopInput() {
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
    for (SDL_Sensor* s : sensors_) SDL_SensorClose(s);
}

void DesktopInput::openDevices() {
    // Controllers attached at start-up arrive as "device added" events of the first pump.
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        if (SDL_Sensor* s = SDL_SensorOpen(i)) {
            sensors_.push_back(s);
            log::info("Input: accelerometer '{}'",
                      SDL_SensorGetName(s) ? SDL_SensorGetName(s) : "?");
        }
    }
    if (sensors_.empty()) log::info("Input: no accelerometer, Q and E tilt the device");
}

void DesktopInput::setWindowSize(glm::ivec2 size) {
    windowSize_ = glm::max(glm::vec2(size), glm::vec2(1.0f));
    engine_.app().screenWidth = static_cast<int>(windowSize_.x);
    engine_.app().screenHeight = static_cast<int>(windowSize_.y);
}

std::string DesktopInput::keyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

glm::vec2 DesktopInput::toCanvas(glm::vec2 window) const {
    return window / windowSize_ * kReferenceCanvas;
}

int DesktopInput::freeFingerId() const {
    for (int id = 1;; ++id) {
        const bool used = std::any_of(pointers_.begin(), pointers_.end(),
                                      [&](const auto& p) { return p.second.fingerId == id; });
        if (!used) return id;
    }
}

void DesktopInput::pointerDown(std::int64_t key, glm::vec2 position) {
    if (auto it = pointers_.find(key); it != pointers_.end() && !it->second.ended)
        pointerUp(key, it->second.position);  // a lost "up": finish the old press first
    if (auto it = pointers_.find(key); it != pointers_.end()) pointers_.erase(it);
    Pointer p;
    p.fingerId = key == kMouse ? 0 : freeFingerId();
    p.position = p.reported = position;
    const glm::vec2 canvas = toCanvas(position);
    if (ads_.takesPointer(canvas)) {
        p.takenByAd = true;
    } else if (Button* b = buttonAt(engine_, canvas)) {
        p.pressed = Ref<Button>(b);
        b->press();
    }
    pointers_[key] = p;
}

void DesktopInput::pointerMoved(std::int64_t key, glm::vec2 position) {
    auto it = pointers_.find(key);
    if (it != pointers_.end() && !it->second.ended) it->second.position = position;
}

void DesktopInput::pointerUp(std::int64_t key, glm::vec2 position) {
    auto it = pointers_.find(key);
    if (it == pointers_.end() || it->second.ended) return;
    Pointer& p = it->second;
    p.position = position;
    p.ended = true;
    const glm::vec2 canvas = toCanvas(position);
    if (p.takenByAd) {
        if (auto* ads = dynamic_cast<LocalAdsSdk*>(&engine_.ads())) ads_.release(canvas, *ads);
        return;
    }
    if (Button* b = p.pressed.get()) {
        if (b->contains(canvas))
            b->release();
        else if (b->interactable && b->isActiveAndEnabled())
            b->onRelease.invoke();  // no click: the finger slid off before letting go
    }
    p.pressed.reset();
}

void DesktopInput::releaseAllKeys() {
    for (const std::string& k : heldKeys_) engine_.input().setKey(k, false);
    heldKeys_.clear();
}

void DesktopInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            engine_.app().quit();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                setWindowSize({e.window.data1, e.window.data2});
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) engine_.app().quit();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAllKeys();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            const std::string name = keyName(e.key.keysym.sym);
            if (name.empty()) break;
            const bool down = e.type == SDL_KEYDOWN;
            engine_.input().setKey(name, down);
            if (down)
                heldKeys_.insert(name);
            else
                heldKeys_.erase(name);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as fingers; the copies SDL makes of them as mouse events go.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                pointerDown(kMouse,
                            {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            else
                pointerUp(kMouse, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            pointerMoved(kMouse, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const glm::vec2 at = glm::vec2(e.tfinger.x, e.tfinger.y) * windowSize_;
            const auto key = static_cast<std::int64_t>(e.tfinger.fingerId) & 0x7fffffffffffffff;
            if (e.type == SDL_FINGERDOWN) pointerDown(key, at);
            if (e.type == SDL_FINGERMOTION) pointerMoved(key, at);
            if (e.type == SDL_FINGERUP) pointerUp(key, at);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                controllers_.push_back(c);
                log::info("Input: controller '{}'",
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
            stick_ = glm::vec2(0.0f);
            controllerButtons_.clear();
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick_.x = axisValue(e.caxis.value);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick_.y = axisValue(e.caxis.value);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            controllerButtons_.insert(e.cbutton.button);
            break;
        case SDL_CONTROLLERBUTTONUP:
            controllerButtons_.erase(e.cbutton.button);
            break;
        case SDL_SENSORUPDATE:
            // SDL gives the push that holds the device up, in m/s^2; the game reads gravity in g.
            accelerometer_ = -glm::vec3(e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]) /
                             SDL_STANDARD_GRAVITY;
            haveAccelerometer_ = true;
            break;
        default:
            break;
    }
}

void DesktopInput::finishPump() {
    Input& input = engine_.input();
    std::vector<Touch> touches;
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        Pointer& p = it->second;
        const glm::vec2 screen{p.position.x, windowSize_.y - p.position.y};
        const glm::vec2 before{p.reported.x, windowSize_.y - p.reported.y};
        Touch t{.fingerId = p.fingerId, .position = screen, .deltaPosition = screen - before};
        bool drop = false;
        if (p.began) {
            t.phase = TouchPhase::Began;
            t.deltaPosition = glm::vec2(0.0f);
            p.began = false;  // a tap that ended already reports Ended next frame
        } else if (p.ended) {
            t.phase = TouchPhase::Ended;
            drop = true;
        } else {
            t.phase = p.position != p.reported ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        p.reported = p.position;
        if (!p.takenByAd) touches.push_back(t);
        it = drop ? pointers_.erase(it) : std::next(it);
    }
    std::sort(touches.begin(), touches.end(),
              [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
    input.setTouches(std::move(touches));

    auto button = [&](SDL_GameControllerButton b) { return controllerButtons_.count(b) > 0; };
    float h = stick_.x, v = -stick_.y;  // SDL's stick y grows downwards
    if (button(SDL_CONTROLLER_BUTTON_DPAD_LEFT)) h = -1.0f;
    if (button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) h = 1.0f;
    if (button(SDL_CONTROLLER_BUTTON_DPAD_UP)) v = 1.0f;
    if (button(SDL_CONTROLLER_BUTTON_DPAD_DOWN)) v = -1.0f;
    input.setAxis("Horizontal", h);
    input.setAxis("Vertical", v);
    input.setJoystickButton(2, button(SDL_CONTROLLER_BUTTON_A));
    input.setJoystickButton(1, button(SDL_CONTROLLER_BUTTON_B));

    if (haveAccelerometer_) {
        input.setAcceleration(accelerometer_);
    } else {
        float x = 0.0f;
        if (heldKeys_.count("q")) x -= kTilt;
        if (heldKeys_.count("e")) x += kTilt;
        input.setAcceleration({x, -std::sqrt(1.0f - x * x), 0.0f});
    }
}

bool DesktopInput::holds(const Button& button) const {
    return std::any_of(pointers_.begin(), pointers_.end(), [&](const auto& p) {
        return !p.second.ended && p.second.pressed.handle() == button.handle();
    });
}

}  // namespace platform::backend
