/*
 * Builds three bare scenes, each from the ads object, a canvas with one title and a single script
 * object. The splash script waits and then asks the engine for the main menu; the other two scenes
 * share a script that writes one line to the log and leads nowhere. The builders only create and
 * configure objects, and the scripts do their work from start().
 */
#include "scenes/menu_stand_ins.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/keys.hpp"
#include "progress/scene_names.hpp"
#include "scenes/common_objects.hpp"
#include "scenes/ui_builder.hpp"
#include "services/ads_plugin_script.hpp"

namespace game {

using platform::engine;

namespace {

class SplashStandIn : public platform::Behaviour<SplashStandIn> {
public:
    void start() override { startSequence(toMenu()); }
    // A coroutine: it gives up control at the wait and resumes 4 seconds later, so the splash
    // stays on screen without blocking. The load is asynchronous too.
    platform::Sequence toMenu() {
        co_await platform::wait(4.0);
        engine().scenes().loadSceneAsync(scenes::kMainmenu);
    }
};

/// Says in the log which scene opened (and, for the results, what the run stored).
class ArrivalLog : public platform::Behaviour<ArrivalLog> {
public:
    // Both fields are set by the builder after the component has been added, so they are read in
    // start() and not during construction.
    std::string what;
    bool withResult = false;
    void start() override {
        if (!withResult) {
            platform::log::info("{} opened", what);
            return;
        }
        // Read when the scene starts, so the line shows what the store holds at that moment.
        auto& store = engine().store();
        platform::log::info("{} opened: GameOver={} Earning={} Time={}", what,
                            store.getString(keys::kGameOver), store.getInt(keys::kEarning),
                            store.getInt(keys::kTime));
    }
};

void titled(platform::Scene& scene, const std::string& title) {
    platform::GameObject& canvas = scene.createObject("Canvas");
    ui::label(scene, &canvas, "Title", {.size = {900, 120}}, title, 64.0f);
}

}  // namespace

void addAdsFacade(platform::Scene& scene) {
    scene.createObject("AdsPlugin").addComponent<AdsPluginScript>();
}

void buildSplashScene(platform::Scene& scene) {
    addAdsFacade(scene);
    titled(scene, "STUNT TRIALS");
    scene.createObject("Splash").addComponent<SplashStandIn>();
}

void buildMainmenuStandIn(platform::Scene& scene) {
    addAdsFacade(scene);
    titled(scene, "MAIN MENU");
    auto& log = scene.createObject("MenuLog").addComponent<ArrivalLog>();
    log.what = "Main menu (stand-in)";
}

void buildGameOverStandIn(platform::Scene& scene) {
    addAdsFacade(scene);
    titled(scene, "GAME OVER");
    auto& log = scene.createObject("ResultsLog").addComponent<ArrivalLog>();
    log.what = "Results (stand-in)";
    // Without this the log would say only that the scene opened, as it does for the main menu.
    log.withResult = true;
}

}  // namespace game
