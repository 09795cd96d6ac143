// Input files in the real window (run under a virtual X server): every scripted event must reach
// the game the way the window's own keyboard, mouse and touch screen do. First in this process,
// with the game's own pump over a real SDL window, where the tilt the bike reads can be seen
// frame by frame; then the built game itself, in its window and headless, ridden and clicked by
// an input file.

#include <gmock/gmock.h>

#include <SDL.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "app/input_script.hpp"
#include "app/timed_input.hpp"
#include "desktop/game_process.hpp"
#include "platform/backend/desktop.hpp"
#include "platform/backend/device_input.hpp"
#include "platform/input/input.hpp"
#include "platform/services/local_ads_sdk.hpp"
#include "platform/store/progress_store.hpp"
#include "riding/motorcycle_controller.hpp"
#include "support/held_ads.hpp"
#include "support/test_engine.hpp"

namespace {

using game::Motorcycle_Controller;
using platform::backend::DeviceInput;

// Screen points (pixels, origin bottom left) of the 1280x720 window.
constexpr const char* kGas = "1170 110";
constexpr const char* kAdClose = "1220 660";  // the close button of a full-screen ad

/// The test track in a real window, its input pumped as the game's run loop pumps it.
class ScriptInTheWindow : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        registerGameScenes();
        store().setInt("Vehicle", 1);
        devices = std::make_unique<DeviceInput>(engine());
        desktop = platform::backend::openDesktop(engine(), *devices,
                                                 {.width = 1280, .height = 720, .mute = true});
        ASSERT_TRUE(desktop) << "a window on the virtual X server";
        ASSERT_TRUE(engine().scenes().switchNow("TestTrack"));
    }
    void TearDown() override { desktop.reset(); }

    /// Takes the lines of an input file, their times counted from now.
    void load(const std::string& lines) {
        std::istringstream in(lines);
        std::string text;
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            double at = 0.0;
            std::string rest;
            words >> at;
            std::getline(words, rest);
            text += std::to_string(engine().time().unscaledTime() + at) + rest + "\n";
        }
        std::istringstream timed(text);
        script = game::InputScript::parse(timed, "window.input");
    }
    /// Frames of 1/60 s with the window: pump, frame, present; `each` after every frame.
    void run(double seconds, const std::function<void()>& each = {}) {
        const game::TimedInput input(engine(), *devices, desktop.get(), &script, nullptr);
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
            desktop->pumpEvents();
            engine().frame();
            desktop->present();
            if (each) each();
        }
    }
    platform::LocalAdsSdk& sdk() { return dynamic_cast<platform::LocalAdsSdk&>(engine().ads()); }

    std::unique_ptr<DeviceInput> devices;
    std::unique_ptr<platform::backend::Desktop> desktop;
    game::InputScript script;
};

TEST_F(ScriptInTheWindow, TiltKeysAndTiltFromTheFileReachTheBike) {
    load(
        "0.1 key down q\n"
        "0.5 key up q\n"
        "0.5 key down e\n"
        "0.9 key up e\n"
        "1.0 tilt 0.5\n");
    // The tilt the bike reads in each frame, from the frame's start.
    std::vector<std::pair<double, float>> seen;
    const double start = engine().time().unscaledTime();
    run(2.0, [&] {
        seen.emplace_back(engine().time().unscaledTime() - start,
                          engine().input().acceleration().x);
    });
    struct Span {
        double from, to;
        float tilt;
    };
    for (Span s : {Span{0.15, 0.45, -DeviceInput::kTilt}, Span{0.55, 0.85, DeviceInput::kTilt},
                   Span{0.92, 0.98, 0.0f}, Span{1.05, 2.0, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << "from " << s.from << " s to " << s.to << " s");
        int frames = 0;
        for (auto [t, x] : seen) {
            if (t < s.from || t > s.to) continue;
            ++frames;
            EXPECT_FLOAT_EQ(x, s.tilt) << "at " << t << " s";
        }
        EXPECT_GT(frames, 2);
    }
    ASSERT_TRUE(Motorcycle_Controller::instance);
}

TEST_F(ScriptInTheWindow, AScriptedKeyAndARealOneAreOneKeyboard) {
    load("0 key down q\n");
    run(0.1);
    ASSERT_FLOAT_EQ(engine().input().acceleration().x, -DeviceInput::kTilt);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_e;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    run(0.1);
    EXPECT_FLOAT_EQ(engine().input().acceleration().x, 0.0f) << "Q from the file, E from X";
}

TEST_F(ScriptInTheWindow, AClickOnTheInterstitialsCloseButtonClosesIt) {
    run(6.5);  // past the countdown: GAS is up
    sdk().settings.loadDelaySeconds = 0.0;
    testing_support::HeldAds held(sdk());
    held.loadInterstitial();
    run(0.1);
    held.showInterstitial();
    ASSERT_TRUE(sdk().fullScreenAd());
    load(std::string("0.1 mouse down ") + kGas + "\n0.3 mouse up\n0.5 mouse down " + kAdClose +
         "\n0.6 mouse up\n1.0 mouse down " + kGas + "\n");
    run(0.4);
    EXPECT_EQ(Motorcycle_Controller::CheckSpeed, 0) << "the ad takes every tap";
    run(0.4);
    EXPECT_FALSE(sdk().fullScreenAd());
    run(0.3);
    EXPECT_EQ(Motorcycle_Controller::CheckSpeed, 1) << "GAS under the ad once it is gone";
}

// --- the built game, ridden and clicked by an input file -------------------------------------

struct Played {
    const char* name;
    bool headless;
    std::vector<std::string> storeSets;  // "set-int KEY N" before the run
    const char* input;
    std::vector<std::string> args;   // besides --input and --store
    std::vector<std::string> wants;  // in this order in the log (the run's, then the store's)
};

const Played kPlayed[] = {
    {"GasHeldByTheMouseRidesToTheFinish",
     false,
     {"set-int Vehicle 1"},
     "7 mouse down 1170 110\n",
     {"--scene", "TestTrack", "--until-scene", "Game Over", "--seconds", "40", "--exact-frames"},
     {"Stopped in scene 'Game Over'", "GameOver=LevelComplete"}},
    {"GasHeldByAFingerRidesToTheFinishHeadless",
     true,
     {"set-int Vehicle 1"},
     "7 touch down 1170 110\n",
     {"--scene", "TestTrack", "--until-scene", "Game Over", "--seconds", "40"},
     {"Stopped in scene 'Game Over'", "GameOver=LevelComplete"}},
    // The second trip to the garage shows an interstitial; a tap on its close button shuts it.
    // The window's runs have exact frames: the menu's loading panels wait in game time, which a
    // loaded machine's long frames would otherwise hold back against the file's times.
    {"TapOnTheAdsCloseButtonClosesIt",
     false,
     {},
     "5 click GarageButton\n11 click GarageBackButton\n14 click GarageButton\n"
     "16.5 mouse down 1220 660\n16.6 mouse up\n",
     {"--seconds", "17.5", "--exact-frames"},
     {"[Ads] HandleInterstitialOpened event received",
      "[Ads] HandleInterstitialClosed event received"}},
    {"TapOnTheAdsCloseButtonClosesItHeadless",
     true,
     {},
     "5 click GarageButton\n11 click GarageBackButton\n14 click GarageButton\n"
     "16.5 touch down 1220 660\n16.6 touch up\n",
     {"--seconds", "17.5"},
     {"[Ads] HandleInterstitialOpened event received",
      "[Ads] HandleInterstitialClosed event received"}},
    // The three-button dialog of the dialog test scene, answered with each button in turn: the
    // neutral and the negative ones only tell the binding, the positive one quits the game.
    {"ThreeButtonDialogAnsweredWithEachButton",
     false,
     {},
     "1 mouse down 320 330\n1.1 mouse up\n1.5 mouse down 497 243\n1.6 mouse up\n"
     "2 mouse down 320 330\n2.1 mouse up\n2.5 mouse down 702 243\n2.6 mouse up\n"
     "3 mouse down 320 330\n3.1 mouse up\n3.5 mouse down 908 243\n3.6 mouse up\n",
     {"--scene", "DialogTest", "--seconds", "10", "--exact-frames"},
     {"pressedNeutral Tag 003", "pressedNegative Tag 003", "pressedPositive Tag 003",
      "Stopped in scene 'DialogTest' after 3."}},
    {"ThreeButtonDialogAnsweredWithEachButtonHeadless",
     true,
     {},
     "1 touch down 320 330\n1.1 touch up\n1.5 touch down 497 243\n1.6 touch up\n"
     "2 touch down 320 330\n2.1 touch up\n2.5 touch down 702 243\n2.6 touch up\n"
     "3 touch down 320 330\n3.1 touch up\n3.5 touch down 908 243\n3.6 touch up\n",
     {"--scene", "DialogTest", "--seconds", "10"},
     {"pressedNeutral Tag 003", "pressedNegative Tag 003", "pressedPositive Tag 003",
      "Stopped in scene 'DialogTest' after 3."}},
};

void PrintTo(const Played& p, std::ostream* os) {
    *os << p.name;
}

class InputFileInTheGame : public ::testing::TestWithParam<Played> {
  protected:
    testing_support::TempDir dir;
    std::string store() { return (dir.path() / "progress.db").string(); }
    testing_support::GameRun game(std::vector<std::string> args, const char* log) {
        args.insert(args.end(), {"--store", store()});
        return testing_support::runGame(args, dir.path() / log);
    }
};

TEST_P(InputFileInTheGame, PlaysAsAPlayersOwnInput) {
    const Played& p = GetParam();
    for (const std::string& set : p.storeSets) {
        std::istringstream words(set);
        std::vector<std::string> args{"store"};
        for (std::string w; words >> w;) args.push_back(w);
        ASSERT_EQ(game(args, "set.log").exitCode, 0);
    }
    const auto input = dir.path() / "play.input";
    std::ofstream(input) << p.input;
    std::vector<std::string> args = p.args;
    args.insert(args.end(), {"--input", input.string()});
    if (p.headless) args.push_back("--headless");
    const testing_support::GameRun run = game(args, "run.log");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    if (!p.headless) {
        EXPECT_THAT(run.log, testing::HasSubstr("[Desktop] window")) << "ran in its window";
    }
    const std::string log = run.log + game({"store", "dump"}, "dump.log").log;
    std::size_t from = 0;
    for (const std::string& want : p.wants) {
        const std::size_t at = log.find(want, from);
        EXPECT_NE(at, std::string::npos) << "'" << want << "' (in order) in\n" << log;
        if (at != std::string::npos) from = at + want.size();
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, InputFileInTheGame, testing::ValuesIn(kPlayed),
                         [](const testing::TestParamInfo<Played>& p) { return p.param.name; });

}  // namespace
