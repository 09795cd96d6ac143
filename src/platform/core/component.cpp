/*
 * Ties a component to its owner object and to the engine services that act on it. Enabling goes
 * through `Lifecycle`, timed sequences through the engine's sequence runner under this component's
 * handle, and named messages through the component's own handler table.
 */
#include "platform/core/component.hpp"

#include "platform/base/errors.hpp"
#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/lifecycle.hpp"
#include "platform/core/type_name.hpp"

namespace platform {

// Owner and lifecycle flags keep their defaults, so the copy starts unattached and not yet awoken.
// Handlers are left behind because they may have captured the original.
Component::Component(const Component& other)
    : Object(other), enabled_(other.enabled_), frameHooks_(other.frameHooks_), messages_() {}

Component::~Component() = default;

GameObject& Component::gameObject() const {
    if (!owner_) throw MissingReferenceError("component " + className() + " has no object");
    return *owner_;
}

Transform& Component::transform() const {
    return gameObject().transform();
}

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_ || destroyed_) return;
    // Set before the call into `Lifecycle`, so code run from there already sees the new state.
    enabled_ = enabled;
    if (enabled)
        Lifecycle::enable(*this);
    else
        Lifecycle::disable(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

std::string Component::className() const {
    // `typeid` on a polymorphic object gives the most derived class, not Component.
    return readableTypeName(typeid(*this));
}

void Component::startSequence(Sequence sequence) {
    // Like hooks, a sequence only runs while its object is active. Dropping it quietly would
    // leave whoever waits on it (a loading panel, a hand-over) waiting for good: say so.
    if (!owner_ || !owner_->activeInHierarchy()) {
        log::error("Core",
                   "{} on {}: startSequence: the object is inactive; the sequence does not run",
                   className(), owner_ ? owner_->name : std::string("(destroyed object)"));
        return;
    }
    engine().sequences().start(*this, std::move(sequence));
}

void Component::stopAllSequences() {
    engine().sequences().stopOwner(handle());
}

void Component::onMessage(std::string operation, std::function<void(const std::string&)> handler) {
    // Registering a name again replaces its earlier handler.
    messages_[std::move(operation)] = std::move(handler);
}

bool Component::receiveMessage(std::string_view operation, const std::string& text) {
    // The map's transparent comparison finds a string_view without building a string.
    auto it = messages_.find(operation);
    if (it == messages_.end()) return false;
    it->second(text);
    return true;
}

}  // namespace platform
