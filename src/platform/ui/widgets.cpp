/*
 * Runs the operations bound to buttons and works out where widgets lie on the reference canvas. A
 * click goes through press() and then release(), which invoke the button's events and finally
 * offer the shared click sound. Hit tests convert the screen point to canvas units and compare it
 * with a rect resolved through the parent widgets.
 */
#include "platform/ui/widgets.hpp"

#include <algorithm>
#include <cstdint>

#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/ui/button_sound.hpp"

namespace platform {

void UiEvent::add(std::string name, std::function<void()> fn) {
    bindings_.push_back({std::move(name),
                         [fn = std::move(fn)]() -> Component* {
                             fn();
                             return nullptr;
                         },
                         nullptr,
                         {}});
}

void UiEvent::invoke() const {
    auto bindings = bindings_;  // an operation may rebind the event
    for (auto& b : bindings) {
        try {
            b.call();
        } catch (...) {
            auto* target = dynamic_cast<Component*>(resolveHandle(b.target));
            reportFault(target, b.className ? *b.className : std::string("button"), b.name,
                        std::current_exception());
        }
    }
}

std::vector<std::string> UiEvent::names() const {
    std::vector<std::string> out;
    for (auto& b : bindings_) out.push_back(b.name);
    return out;
}

glm::vec4 Widget::canvasRect() const {
    glm::vec2 parentPos{0.0f}, parentSize = kReferenceCanvas;
    // Only the nearest ancestor with a Widget matters, as its own canvasRect() already takes in
    // those above it; with none, the whole canvas is the parent.
    for (Transform* p = transform().parent(); p; p = p->parent()) {
        if (auto* w = p->gameObject().getComponent<Widget>()) {
            glm::vec4 r = w->canvasRect();
            parentPos = {r.x, r.y};
            parentSize = {r.z, r.w};
            break;
        }
    }
    glm::vec2 anchorPoint = parentPos + rect.anchor * parentSize;
    // A 200x100 widget with anchor and pivot 0.5, 0.5 and no offset on the bare canvas gets 640 -
    // 100 = 540 and 360 - 50 = 310 as its top left.
    glm::vec2 topLeft = anchorPoint + rect.offset - rect.pivot * rect.size;
    return {topLeft.x, topLeft.y, rect.size.x, rect.size.y};
}

bool Widget::contains(glm::vec2 p) const {
    glm::vec4 r = canvasRect();
    return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.z && p.y <= r.y + r.w;
}

void Slider::setValue(float v) {
    value_ = std::clamp(v, minValue, maxValue);
}

void Button::click() {
    // Both halves check the state for themselves, so an onPress operation that disables the button
    // also stops its release and click.
    press();
    release();
}

void Button::press() {
    if (!interactable || !isActiveAndEnabled()) return;
    onPress.invoke();
}

void Button::release() {
    if (!interactable || !isActiveAndEnabled()) return;
    onRelease.invoke();
    // Counted after onRelease, so a sound started there does not suppress the click.
    const std::uint64_t sounds = ButtonSound::interfaceSounds();
    onClick.invoke();
    if (onClick.size() > 0) ButtonSound::afterClick(sounds);
}

bool clickButton(const std::string& objectName) {
    GameObject* object = engine().find(objectName);
    Button* button = object ? object->getComponent<Button>() : nullptr;
    if (!button || !button->interactable || !button->isActiveAndEnabled()) {
        log::warn("UI", "No button '{}' to press in scene '{}'", objectName,
                  engine().scenes().activeName());
        return false;
    }
    button->click();
    return true;
}

}  // namespace platform

namespace platform {

glm::vec2 screenToCanvas(glm::vec2 p) {
    const auto& app = engine().app();
    const float w = static_cast<float>(std::max(1, app.screenWidth));
    const float h = static_cast<float>(std::max(1, app.screenHeight));
    // Screen y runs up and canvas y down: on 1920x1080, the point 960, 270 becomes 640, 540.
    return {p.x / w * kReferenceCanvas.x, (1.0f - p.y / h) * kReferenceCanvas.y};
}

bool TouchElement::hitTest(glm::vec2 screenPoint) const {
    return isActiveAndEnabled() && contains(screenToCanvas(screenPoint));
}

}  // namespace platform
