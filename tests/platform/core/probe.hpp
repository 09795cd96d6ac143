#pragma once
// Small components for the engine core tests: a Probe writes every hook it receives into one
// shared journal ("label:hook") and can run extra work in any hook, so a test can script a
// component in a few lines and read back exactly what the engine called, in order.

#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/sequence.hpp"
#include "support/test_engine.hpp"

namespace core_test {

/// What the probes saw, in order.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> entries;
    return entries;
}
inline void note(std::string entry) {
    journal().push_back(std::move(entry));
}

class Probe : public platform::Behaviour<Probe> {
  public:
    explicit Probe(std::string name = "probe") : label(std::move(name)) {}

    std::string label;
    /// Extra work per hook name ("update", "awake", ...; "operate" for the bindable operation).
    std::map<std::string, std::function<void(Probe&)>> on;

    void awake() override { hook("awake"); }
    void onEnable() override { hook("onEnable"); }
    void start() override { hook("start"); }
    void fixedUpdate() override { hook("fixedUpdate"); }
    void update() override { hook("update"); }
    void lateUpdate() override { hook("lateUpdate"); }
    void onGui() override { hook("onGui"); }
    void onDisable() override { hook("onDisable"); }
    void onDestroy() override { hook("onDestroy"); }
    /// An operation a button or a test can bind to.
    void operate() { hook("operate"); }

  private:
    void hook(const char* name) {
        note(label + ":" + name);
        if (auto it = on.find(name); it != on.end()) it->second(*this);
    }
};

/// An object named `name` carrying a Probe labelled `label`.
inline Probe& addProbe(platform::Scene& scene, const std::string& name, const std::string& label,
                       platform::GameObject* parent = nullptr) {
    return scene.createObject(name, parent).addComponent<Probe>(label);
}

class CoreTest : public testing_support::EngineTest {
  protected:
    CoreTest() { journal().clear(); }
    ~CoreTest() override { journal().clear(); }

    /// The journal so far, emptied.
    static std::vector<std::string> take() { return std::exchange(journal(), {}); }
    /// The journal so far without the entries of the per-frame hooks, emptied.
    static std::vector<std::string> takeLifecycle() {
        std::vector<std::string> kept;
        for (auto& e : take()) {
            const std::string hook = e.substr(e.find(':') + 1);
            if (hook != "fixedUpdate" && hook != "update" && hook != "lateUpdate" &&
                hook != "onGui")
                kept.push_back(e);
        }
        return kept;
    }
    static std::vector<std::string> withoutFixedSteps(std::vector<std::string> hooks) {
        std::erase_if(hooks, [](const std::string& e) { return e.ends_with(":fixedUpdate"); });
        return hooks;
    }
    static int noted(const std::string& entry) {
        return static_cast<int>(std::count(journal().begin(), journal().end(), entry));
    }
    /// The error lines logged so far.
    std::vector<std::string> errorLines() const {
        std::vector<std::string> out;
        for (auto& l : log_.lines())
            if (l.level >= spdlog::level::err) out.push_back(l.text);
        return out;
    }
};

}  // namespace core_test
