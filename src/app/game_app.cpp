#include "app/game_app.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <thread>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/command_line.hpp"
#include "app/demo_input.hpp"
#include "app/engine_wiring.hpp"
#include "app/frame_times.hpp"
#include "app/input_script.hpp"
#include "app/level_commands.hpp"
#include "app/level_watch.hpp"
#include "app/sound_capture.hpp"
#include "app/store_commands.hpp"
#include "app/timed_input.hpp"
#include "platform/audio/audio_device.hpp"
#include "platform/backend/device_input.hpp"
#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/keys.hpp"
#include "progress/scene_names.hpp"
#include "records/replay_player.hpp"
#include "riding/autopilot.hpp"
#include "riding/demo_ride.hpp"
#include "scenes/scene_list.hpp"
#include "scenes/sound_bank.hpp"
#include "settings/settings_service.hpp"

namespace game {

namespace {

std::filesystem::path storePathOf(const GameOptions& o) {
    return o.storePath.empty() ? platform::ProgressStore::defaultPath()
                               : std::filesystem::path(o.storePath);
}

using Clock = std::chrono::steady_clock;

/// Text from a file, the store or the command line on its way to the terminal: a crafted file
/// must not drive the terminal, so control characters show as escapes.
std::string shown(std::string_view text) {
    return platform::log::escapeControl(text);
}

double millisecondsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

bool shouldStop(platform::Engine& engine, const GameOptions& o) {
    if (engine.app().quitRequested()) return true;
    if (o.seconds && engine.time().unscaledTime() + 1e-9 >= *o.seconds) return true;
    if (!o.untilScene.empty() && engine.scenes().activeName() == o.untilScene &&
        engine.scenes().active().framesRun() >= 1)
        return true;
    return false;
}

/// What a run does after each frame, windowed or headless.
void afterFrame(const GameOptions& o) {
    // A replay being watched rides its recorded input: the autopilot keeps out of it.
    if (o.autopilot && !ReplayPlayer::current()) Autopilot::attachToOpenScene();
}

/// The game's frame: a replay being watched plays its own frames in its place.
void gameFrame(platform::Engine& engine, double delta) {
    if (ReplayPlayer* replay = ReplayPlayer::current())
        replay->runFrame(delta);
    else
        engine.frame(delta);
}

/// How a run's frames are timed. The window and the headless game differ only here and in the
/// desktop that shows the frames.
struct Pacing {
    /// The window: each frame is as long as it really took. Headless, and the window with
    /// --exact-frames: exactly `frame` seconds.
    bool realDeltas = false;
    double frame = platform::Engine::kHeadlessFrame;
    /// Frames wait for their time, 60 a second (unless the display's refresh already waited).
    bool realTime = false;
};

/// A run of the game between its frames: the engine, the devices, the window, and what the
/// frames keep from one to the next. Its frame() is the whole of one frame, for the window and
/// the headless game alike, and whoever calls it (the loop below, or the browser once every
/// animation frame) only decides when.
class GameRun {
  public:
    GameRun(const GameOptions& o, InputScript script, Clock::time_point launch)
        : options_(o),
          script_(std::move(script)),
          launch_(launch),
          engine_(gameEngineConfig(storePathOf(o))),
          devices_(engine_) {}
    ~GameRun() {
        input_.reset();
        desktop_.reset();  // before the devices and the engine it draws
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    platform::Engine& engine() { return engine_; }
    platform::backend::DeviceInput& devices() { return devices_; }
    void openWindow(platform::backend::DesktopOpener open,
                    const platform::backend::DesktopConfig& config) {
        desktop_ = open(engine_, devices_, config);
    }
    platform::backend::Desktop* desktop() { return desktop_.get(); }
    void setPacing(Pacing pacing) { pacing_ = pacing; }
    /// `--sound-file`: each frame's sound is mixed after it, and written when the run finishes.
    void captureSound(std::unique_ptr<SoundCapture> capture) { capture_ = std::move(capture); }

    /// One frame: frame step 1 (input pumped), the frame, then, with a window, the frame shown
    /// (or kept, when it looks like the one on screen). False once the run is to stop.
    bool frame();
    /// Between frames, when the run paces itself: the wait for the next one.
    void waitForNextFrame();
    /// After the last frame: the log's closing lines; returns the exit status.
    int finish();

  private:
    static constexpr auto kFrame = std::chrono::microseconds(16667);

    GameOptions options_;
    InputScript script_;
    Clock::time_point launch_;
    platform::Engine engine_;
    // Nothing of a playback may outlive the engine it plays in.
    struct EndPlayback {
        ~EndPlayback() { ReplayPlayer::abandon(); }
    } endPlayback_;
    platform::backend::DeviceInput devices_;
    std::unique_ptr<platform::backend::Desktop> desktop_;
    std::unique_ptr<SoundCapture> capture_;  // mixes on the engine's device: goes before it
    Pacing pacing_;
    FrameTimes times_;  // the work of each frame, without the wait; the first (shaders) apart
    Clock::time_point last_ = Clock::now(), next_ = last_, end_ = last_;
    bool first_ = true, screenshotWritten_ = true, drew_ = false;
    DemoInput demo_;
    std::unique_ptr<TimedInput> input_;  // from the first frame on, with the window if any
    LevelWatch watch_;
};

bool GameRun::frame() {
    const Clock::time_point start = Clock::now();
    if (!input_)
        input_ = std::make_unique<TimedInput>(engine_, devices_, desktop_.get(), &script_, &demo_);
    if (desktop_) desktop_->pumpEvents();
    // A demo ride takes exact frames of 1/60 s in the window too, from the frame its SHOW ME was
    // pressed in (the one its level opens in): the ride is its proof's whatever the frames, and
    // so is each moment of it on screen (the screenshots of docs/).
    const double delta = pacing_.realDeltas && !first_ && !DemoRide::wanted()
                             ? std::chrono::duration<double>(start - last_).count()
                         : pacing_.realDeltas ? platform::Engine::kHeadlessFrame
                                              : pacing_.frame;
    last_ = start;
    gameFrame(engine_, delta);
    if (capture_) capture_->afterFrame(delta);
    afterFrame(options_);
    if (options_.watch) watch_.poll(engine_);
    const bool stop = shouldStop(engine_, options_);
    drew_ = false;
    if (desktop_) {
        const bool shoot = stop && !options_.screenshot.empty();
        if (!desktop_->present(shoot ? std::filesystem::path(options_.screenshot)
                                     : std::filesystem::path()))
            screenshotWritten_ = false;
        drew_ = desktop_->drewLastFrame();
    }
    end_ = Clock::now();
    if (!first_ && options_.frameStats)
        times_.add(millisecondsBetween(start, end_), drew_);
    else if (desktop_)
        platform::log::info("App", "First frame on screen {:.0f} ms after launch",
                            millisecondsBetween(launch_, end_));
    first_ = false;
    return !stop;
}

void GameRun::waitForNextFrame() {
    if (!pacing_.realTime) return;
    if (drew_ && desktop_->vsync()) {
        next_ = end_;  // the display's refresh paced this frame
        return;
    }
    // Frames of real length do not catch up on a slow one (the next delta covers it); frames
    // of 1/60 s do, or the game's clock would fall behind the wall's.
    next_ = pacing_.realDeltas ? std::max(next_ + kFrame, end_ - kFrame) : next_ + kFrame;
    std::this_thread::sleep_until(next_);
}

int GameRun::finish() {
    platform::log::info("App", "Stopped in scene '{}' after {:.2f} s",
                        engine_.scenes().activeName(), engine_.time().unscaledTime());
    if (options_.frameStats)
        // The drawing finishes inside the swap (a software rasteriser shades the frame there):
        // the time is the frame's whole work, and only the wait for the next frame is left out.
        platform::log::info("App", "Frame time: {} (input to picture swapped, not the wait)",
                            times_.summary(desktop_ != nullptr));
    if (capture_ && !capture_->write()) return 1;
    if (!desktop_ && !options_.screenshot.empty()) {
        std::cerr << "No screenshot written to " << shown(options_.screenshot)
                  << ": there was no display, so no pixels\n";
        return 1;
    }
    return screenshotWritten_ ? 0 : 1;
}

#ifdef __EMSCRIPTEN__
/// In the browser the page owns the loop: it calls the run's frame once every animation frame
/// (the display's refresh paces it), and the run lives on after main returns. Blocking in a loop
/// of our own would freeze the page.
void browserFrame(void* arg) {
    auto* run = static_cast<GameRun*>(arg);
    try {
        if (run->frame()) return;
        run->finish();
    } catch (const std::exception& e) {
        // The desktop's loop runs inside runGame's catch; the page's has none of its own.
        std::cerr << "stunt-trials: " << shown(e.what()) << '\n';
    }
    emscripten_cancel_main_loop();
    delete run;
}

int runFrames(std::unique_ptr<GameRun> run) {
    emscripten_set_main_loop_arg(browserFrame, run.release(), 0, 0);
    return 0;
}
#else
/// The run's frames until it stops: each frame, then the wait for the next.
int runFrames(std::unique_ptr<GameRun> run) {
    while (run->frame()) run->waitForNextFrame();
    return run->finish();
}
#endif

/// With no bike chosen yet, the first one, as the level selection would choose it.
void chooseFirstBikeUnlessChosen(platform::ProgressStore& store, const std::string& who) {
    const int v = store.getInt(keys::kVehicle);
    if (keys::isGarageVehicle(v)) return;
    platform::log::info("App", "{}: no bike chosen (Vehicle={}), riding vehicle 1", who, v);
    store.setInt(keys::kVehicle, 1);
}

/// The course scene from the command line is set up as the course selection sets it up: a
/// course level (the stored one, or 1 when none is) and a bicycle; "CheckPoint" stays as stored.
void prepareCourseRun(platform::ProgressStore& store) {
    const int level = store.getInt(keys::kLevel);
    if (level < 1 || level > keys::kLevelCount) {
        platform::log::info("App", "--scene Gameplay: no course chosen (Level={}), riding course 1",
                            level);
        store.setInt(keys::kLevel, 1);
    }
    chooseFirstBikeUnlessChosen(store, "--scene Gameplay");
}

/// A riding scene started from the command line is set up as the level selection sets it up:
/// "Level" names the level and a bike is chosen. "CheckPoint" stays as stored, so a stored
/// checkpoint can be tried from the command line.
void prepareStartScene(platform::ProgressStore& store, const std::string& scene) {
    for (int n = 1; n <= keys::kLevelCount; ++n) {
        if (scene != scenes::level(n)) continue;
        store.setInt(keys::kLevel, n);
        chooseFirstBikeUnlessChosen(store, "--scene " + scene);
        return;
    }
    if (scene == scenes::kTestTrack) chooseFirstBikeUnlessChosen(store, "--scene " + scene);
    if (scene == scenes::kGameplay) prepareCourseRun(store);
}

/// The desktop's window as the settings have it, unless the command line says otherwise.
platform::backend::DesktopConfig desktopConfig(const GameOptions& o, const PlayerSettings& s) {
    platform::backend::DesktopConfig c{
        .width = o.width, .height = o.height, .fullscreen = o.fullscreen, .mute = o.mute};
    if (!o.windowGiven) {
        c.width = s.windowWidth;
        c.height = s.windowHeight;
        c.fullscreen = s.fullscreen;
    }
    return c;
}

/// A headless playback: the whole tape as fast as it goes. 0 when it rode to its end as
/// recorded, 1 when it went off its course.
int playReplayHeadless(ReplayPlayer& player) {
    while (player.playNextFrame()) {
    }
    if (!player.failure().empty()) {
        std::cerr << "The replay stopped early: " << shown(player.failure()) << '\n';
        return 1;
    }
    std::cout << fmt::format("Replay of {} played to its end: {:.2f} s, state {:016x}\n",
                             shown(player.replay().scene), player.playedSeconds(),
                             player.stateHash());
    return 0;
}

/// How the run's frames are timed, in the window or headless.
Pacing pacingOf(const GameOptions& o, bool window) {
    const bool stopsItself = o.seconds || !o.untilScene.empty();
    // Exact window frames: a timed input file, --seconds and the game's own waits all count the
    // same frames, so a run lands where it would on an idle machine; a run that stops itself
    // then goes as fast as it draws.
    if (window && o.exactFrames)
        return {.realDeltas = false,
                .frame = platform::Engine::kHeadlessFrame,
                .realTime = !stopsItself};
    if (window) return {.realDeltas = true, .realTime = true};
    // Headless frames run as fast as the CPU allows, each 1/60 s (or --frame-time). Without a
    // display (or in a build without the desktop) a run left to itself is paced in real time
    // instead, so that it behaves like the game a player would see.
    const double frame = o.frameTime ? *o.frameTime / 1000.0 : platform::Engine::kHeadlessFrame;
    return {.realDeltas = false, .frame = frame, .realTime = !o.headless && !stopsItself};
}

int play(const GameOptions& o, platform::backend::DesktopOpener openDesktop,
         Clock::time_point launch) {
    if (o.headless && !o.screenshot.empty()) {
        std::cerr << "--screenshot needs the window: a headless run has no pixels\n";
        return 2;
    }
    // A bad input file stops the run before it starts, naming the line.
    InputScript script;
    if (!o.inputFile.empty()) {
        try {
            script = InputScript::load(o.inputFile);
        } catch (const InputScriptError& e) {
            std::cerr << "Bad input file: " << shown(e.what()) << '\n';
            return 2;
        }
    }
    // A replay that cannot be played is refused before anything runs, saying why.
    std::optional<Replay> replay;
    if (!o.replayFile.empty()) {
        try {
            replay = Replay::load(o.replayFile);
        } catch (const ReplayError& e) {
            std::cerr << "Cannot play the replay: " << shown(e.what()) << '\n';
            return 2;
        }
    }
    SettingsService& settings = SettingsService::get();
    settings.open(o.settingsPath.empty() ? defaultSettingsPath()
                                         : std::filesystem::path(o.settingsPath));
    auto run = std::make_unique<GameRun>(o, std::move(script), launch);
    platform::Engine& engine = run->engine();
    registerScenes(engine.scenes());
    if (!o.untilScene.empty() && !engine.scenes().hasScene(o.untilScene)) {
        std::cerr << "Unknown scene for --until-scene: " << shown(o.untilScene) << '\n';
        return 2;
    }
    // The autopilot plays the player's part, so it rides a bike from the splash on too.
    if (o.autopilot) chooseFirstBikeUnlessChosen(engine.store(), "Autopilot");
    prepareStartScene(engine.store(), o.scene);
    // The window and its sound come before the first scene, so what that scene starts playing
    // as it wakes is heard.
    if (!o.headless && openDesktop)
        run->openWindow(openDesktop, desktopConfig(o, settings.current()));
    // A device that plays starts making every sound now, off the frame's thread; the null
    // device (headless, muted, no sound card) makes none.
    platform::audioDevice().prepare(soundBank().all());
    if (!o.soundFile.empty()) {
        auto capture = SoundCapture::start(engine, o.soundFile);
        if (!capture) {
            std::cerr << "No sound can be captured: this OpenAL has no loopback device\n";
            return 2;
        }
        run->captureSound(std::move(capture));
    }
    // The sound device is the desktop's from here: the volumes go on it.
    applyToEngine(engine, settings.current(), false);
    if (replay) {
        try {
            ReplayPlayer& player =
                ReplayPlayer::start(engine, std::move(*replay), {.quit = true, .scene = {}});
            if (!run->desktop()) return playReplayHeadless(player);
        } catch (const ReplayError& e) {
            std::cerr << "Cannot play the replay: " << shown(e.what()) << '\n';
            return 2;
        }
    } else {
        const std::string first = o.scene.empty() ? scenes::kSplash : o.scene;
        if (!engine.scenes().switchNow(first)) {
            std::cerr << "Cannot start in scene '" << shown(first) << "' (see the log above)\n";
            return 2;
        }
    }
    if (!run->desktop() && !o.headless)
        platform::log::warn("App", "No display: running the headless game");
    run->setPacing(pacingOf(o, run->desktop() != nullptr));
    return runFrames(std::move(run));
}

}  // namespace

int runGame(int argc, const char* const* argv, platform::backend::DesktopOpener openDesktop) {
    const Clock::time_point launch = Clock::now();
    ParseResult parsed = parseCommandLine(argc, argv);
    if (!parsed.options) return parsed.exitCode;
    const GameOptions& o = *parsed.options;
    if (o.command == GameOptions::Command::LevelCheck ||
        o.command == GameOptions::Command::LevelPlan) {
        // A tool's run prints what it found; the log of its rides stays on the console.
        try {
            return runLevelCommand(o);
        } catch (const std::exception& e) {
            std::cerr << "stunt-trials: " << shown(e.what()) << '\n';
            return 1;
        }
    }
    // A log a player can attach to a bug report; tests point XDG_STATE_HOME into their own
    // folder.
    const std::filesystem::path logFile = platform::log::defaultLogFile();
    const bool logging = platform::log::openLogFile(logFile);
    try {
        if (o.command != GameOptions::Command::Play) return runStoreCommand(o, storePathOf(o));
        if (logging) platform::log::info("Log", "{}", logFile.string());
        return play(o, openDesktop, launch);
    } catch (const std::exception& e) {
        std::cerr << "stunt-trials: " << shown(e.what()) << '\n';
        return 1;
    }
}

}  // namespace game
