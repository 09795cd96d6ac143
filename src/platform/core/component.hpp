#pragma once
// Component: a behaviour attached to a GameObject. The engine calls its hooks:
//   awake       once, when its object first becomes active in the hierarchy
//   onEnable    each time it becomes active and enabled (showing an object runs it again)
//   start       once, before its first fixedUpdate or update
//   fixedUpdate every physics step; update every frame; lateUpdate after the frame's sequences
//   onGui       after drawing; onDisable when hidden or disabled; onDestroy when destroyed
//   onTriggerEnter/Exit, onCollisionEnter after a physics step
// All of them are called through the fault boundary.
//
// Derive game components from Behaviour<Self>, which supplies the copy used by instantiate.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "platform/core/object.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"

namespace platform {

class GameObject;
class Transform;
class Collider;
struct Collision;

/// The hooks the engine calls on every running component in each frame or fixed step. A pass
/// visits only the components whose class overrides its hook (Behaviour finds out which): a
/// level's thousands of colliders and meshes cost those passes nothing.
enum FrameHook : std::uint8_t {
    kFixedUpdateHook,
    kUpdateHook,
    kLateUpdateHook,
    kOnGuiHook,
    kFrameHookCount
};

/// Maps the handles of a template tree's objects and components to their copies.
using RefRemap = std::unordered_map<std::uint64_t, Handle>;  // keyed by serial

class Component : public Object {
  public:
    Component() = default;
    Component(const Component& other);
    ~Component() override;

    GameObject& gameObject() const;
    Transform& transform() const;
    bool hasOwner() const { return owner_ != nullptr; }

    bool enabled() const { return enabled_; }
    /// Enabling or disabling runs onEnable or onDisable when the object is active.
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    /// The class name as the game knows it (for log lines).
    std::string className() const;
    /// Whether this component's class overrides `hook` (else the frame passes skip it).
    bool hasFrameHook(FrameHook hook) const { return (frameHooks_ >> hook) & 1u; }

    /// Starts a timed sequence on this component; its first step runs now.
    void startSequence(Sequence sequence);
    /// Stops every sequence this component started.
    void stopAllSequences();

    /// Registers an operation that sendMessage can reach by name (native plug-in callbacks).
    void onMessage(std::string operation, std::function<void(const std::string&)> handler);
    /// Runs the named operation if this component has one; false otherwise.
    bool receiveMessage(std::string_view operation, const std::string& text);

    // --- hooks ---
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onGui() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}

    /// A fresh copy for instantiate (fields copied, engine state not).
    virtual std::unique_ptr<Component> clone() const = 0;
    /// Points the copy's Refs into the copied tree. Components with Ref fields into their own
    /// tree override this and call remap() on each of them.
    virtual void remapRefs(const RefRemap&) {}

  protected:
    /// Which frame hooks the class overrides, as bits by FrameHook (all, unless told).
    void setFrameHooks(std::uint8_t hooks) { frameHooks_ = hooks; }

    template <class T>
    static void remap(Ref<T>& ref, const RefRemap& map) {
        auto it = map.find(ref.handle().serial);
        if (it != map.end()) ref = Ref<T>(dynamic_cast<T*>(resolveHandle(it->second)));
    }

  private:
    friend class GameObject;
    friend class Lifecycle;
    friend class Engine;
    friend class Scene;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // onEnable ran and onDisable has not since
    bool started_ = false;
    bool destroyed_ = false;
    std::uint8_t frameHooks_ = (1u << kFrameHookCount) - 1;
    std::map<std::string, std::function<void(const std::string&)>, std::less<>> messages_;
};

/// Base for concrete components: supplies clone() by copy, and tells the frame passes which of
/// their hooks the class overrides.
template <class Derived, class Base = Component>
class Behaviour : public Base {
  public:
    Behaviour() { this->setFrameHooks(frameHooks()); }

    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

  private:
    // A hook the class (or a base between it and Component) overrides names that class's member;
    // one it leaves alone still names Component's.
    static constexpr std::uint8_t frameHooks() {
        using Plain = void (Component::*)();
        std::uint8_t hooks = 0;
        if (!std::is_same_v<decltype(&Derived::fixedUpdate), Plain>)
            hooks |= 1u << kFixedUpdateHook;
        if (!std::is_same_v<decltype(&Derived::update), Plain>) hooks |= 1u << kUpdateHook;
        if (!std::is_same_v<decltype(&Derived::lateUpdate), Plain>) hooks |= 1u << kLateUpdateHook;
        if (!std::is_same_v<decltype(&Derived::onGui), Plain>) hooks |= 1u << kOnGuiHook;
        return hooks;
    }
};

}  // namespace platform
