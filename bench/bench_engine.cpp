// What the engine's frame and scene loads cost headless: the frame overhead with nothing in the
// scene, a frame with a thousand objects moving themselves, and loading a level directly or
// asynchronously (through to done, frame by frame); and making the menu's music, which the first
// menu load pays for once.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/engine_wiring.hpp"
#include "platform/base/log.hpp"
#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/keys.hpp"
#include "scenes/menu_music.hpp"
#include "scenes/scene_list.hpp"
#include "scenes/sound_bank.hpp"

namespace {

namespace fs = std::filesystem;

/// An engine on a throw-away progress store. Only one exists at a time.
class BenchEngine {
  public:
    BenchEngine() {
        std::random_device rd;
        dir_ = fs::temp_directory_path() /
               ("stunt-engine-bench-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
        fs::create_directories(dir_);
        platform::log::setConsoleLevel(spdlog::level::warn);  // no "Scene loaded" per iteration
        engine_ = std::make_unique<platform::Engine>(game::gameEngineConfig(dir_ / "progress.db"));
    }
    ~BenchEngine() {
        engine_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    BenchEngine(const BenchEngine&) = delete;
    BenchEngine& operator=(const BenchEngine&) = delete;

    platform::Engine& operator*() { return *engine_; }
    platform::Engine* operator->() { return engine_.get(); }

  private:
    fs::path dir_;
    std::unique_ptr<platform::Engine> engine_;
};

/// A little work per frame: turns and bobs its object.
class Spinner : public platform::Behaviour<Spinner> {
  public:
    float phase = 0.0f;
    void update() override {
        const float dt = platform::engine().time().deltaTime();
        phase += dt;
        auto& t = transform();
        t.setLocalPositionAndRotation({t.localPosition.x, std::sin(phase), t.localPosition.z},
                                      glm::angleAxis(phase, glm::vec3(0, 1, 0)));
    }
};

void BM_FrameEmptyScene(benchmark::State& state) {
    BenchEngine engine;
    engine->scenes().registerScene("Empty", [](platform::Scene&) {});
    engine->scenes().switchNow("Empty");
    for (auto _ : state) engine->frame();
}
BENCHMARK(BM_FrameEmptyScene);

void BM_FrameMovingObjects(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BenchEngine engine;
    engine->scenes().registerScene("Crowd", [count](platform::Scene& s) {
        for (int i = 0; i < count; ++i) {
            auto& g = s.createObject("Spinner" + std::to_string(i));
            g.transform().setLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
            g.addComponent<Spinner>().phase = 0.01f * static_cast<float>(i);
        }
    });
    engine->scenes().switchNow("Crowd");
    engine->frame();  // start() for everyone
    for (auto _ : state) engine->frame();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameMovingObjects)->Arg(1000);

/// The game's build list, on a store that has chosen level 1 and the first vehicle.
void prepareLevel(platform::Engine& engine) {
    game::registerScenes(engine.scenes());
    engine.store().setInt(game::keys::kLevel, 1);
    engine.store().setInt(game::keys::kVehicle, 1);
    engine.store().setInt(game::keys::kCheckPoint, 0);
}

void BM_LoadLevelDirect(benchmark::State& state) {
    BenchEngine engine;
    prepareLevel(*engine);
    for (auto _ : state) {
        // Each load unloads the previous copy of the level first, as a restart does.
        if (!engine->scenes().switchNow("Level1")) {
            state.SkipWithError("Level1 did not load");
            break;
        }
    }
}
BENCHMARK(BM_LoadLevelDirect)->Unit(benchmark::kMillisecond);

void BM_LoadLevelAsync(benchmark::State& state) {
    BenchEngine engine;
    prepareLevel(*engine);
    engine->scenes().switchNow("Mainmenu");
    int frames = 0;
    for (auto _ : state) {
        auto op = engine->scenes().loadSceneAsync("Level1");
        while (!op->isDone()) {
            engine->frame();
            ++frames;
        }
        if (op->failed()) {
            state.SkipWithError("Level1 did not load");
            break;
        }
    }
    state.counters["frames/load"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadLevelAsync)->Unit(benchmark::kMillisecond);

void BM_MakeMenuMusic(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(game::makeMenuMusic()->samples().data());
}
BENCHMARK(BM_MakeMenuMusic)->Unit(benchmark::kMillisecond);

/// Every sound of the game made afresh: the work a device that plays does once, off the
/// frame's thread, at launch.
void BM_MakeSoundBank(benchmark::State& state) {
    for (auto _ : state)
        for (const platform::ClipRef& clip : game::makeSoundBank().all())
            benchmark::DoNotOptimize(clip->samples().data());
}
BENCHMARK(BM_MakeSoundBank)->Unit(benchmark::kMillisecond);

}  // namespace
