// Input files: what each line means, what the engine sees when it is played, and a clear error
// naming the line for each kind of bad line.

#include <gmock/gmock.h>

#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "app/input_script.hpp"
#include "app/timed_input.hpp"
#include "platform/backend/device_input.hpp"
#include "platform/core/game_object.hpp"
#include "platform/input/input.hpp"
#include "platform/services/local_ads_sdk.hpp"
#include "platform/ui/widgets.hpp"
#include "support/held_ads.hpp"
#include "support/test_engine.hpp"

namespace {

using game::InputEvent;
using game::InputScript;
using game::InputScriptError;
using Kind = InputEvent::Kind;

InputScript parse(const std::string& text) {
    std::istringstream in(text);
    return InputScript::parse(in, "ride.txt");
}

TEST(InputFile, ReadsEveryKindOfLine) {
    const InputScript s = parse(
        "# warm-up\n"
        "\n"
        "2.5 key down left\n"
        "3.0 key up left   # let go\n"
        "4 touch down 640 360\n"
        "4.1 touch move 700 360\n"
        "4.2 touch up\n"
        "4.5 mouse down 10 20\n"
        "4.6 mouse up 12 20\n"
        "5 tilt -0.3\n"
        "6 click NextButton\n"
        "6 press Throttle\n"
        "6.2 release Throttle\n");
    const auto& e = s.events();
    ASSERT_EQ(e.size(), 11u);
    struct Want {
        double time;
        int line;
        Kind kind;
        const char* name;
    };
    // A mouse press or release has the same kind as a finger's; the mouse flag checked below tells
    // them apart. Two events may share a time, as at 6.0, and keep the order of their lines.
    const Want want[] = {
        {2.5, 3, Kind::KeyDown, "left"},      {3.0, 4, Kind::KeyUp, "left"},
        {4.0, 5, Kind::TouchDown, ""},        {4.1, 6, Kind::TouchMove, ""},
        {4.2, 7, Kind::TouchUp, ""},          {4.5, 8, Kind::TouchDown, ""},
        {4.6, 9, Kind::TouchUp, ""},          {5.0, 10, Kind::Tilt, ""},
        {6.0, 11, Kind::Click, "NextButton"}, {6.0, 12, Kind::Press, "Throttle"},
        {6.2, 13, Kind::Release, "Throttle"},
    };
    for (std::size_t i = 0; i < e.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        EXPECT_DOUBLE_EQ(e[i].time, want[i].time);
        EXPECT_EQ(e[i].line, want[i].line);
        EXPECT_EQ(e[i].kind, want[i].kind);
        EXPECT_EQ(e[i].name, want[i].name);
    }
    EXPECT_EQ(e[3].point, glm::vec2(700, 360));
    EXPECT_FALSE(e[4].hasPoint);
    EXPECT_TRUE(e[6].hasPoint);
    EXPECT_FLOAT_EQ(e[7].tilt, -0.3f);
    EXPECT_FALSE(e[2].mouse);
    EXPECT_TRUE(e[5].mouse);
    EXPECT_TRUE(e[6].mouse);
}

TEST(InputFile, EachBadLineIsAnErrorNamingItsLine) {
    struct Case {
        const char* text;
        const char* says;
    };
    // Forms such as 0x10, 1e1 and nan are refused although the C library's number parsing takes
    // them. 16385 is the first whole coordinate past the limit of 16384. The finger and the mouse
    // button are tracked apart, so a mouse up after a touch down finds no button down.
    const Case cases[] = {
        {"1 key down left\nsoon key up left\n", "ride.txt:2: 'soon' is not a time"},
        {"-1 tilt 0\n", "ride.txt:1: '-1' is not a time"},
        {"1e999 tilt 0\n", "'1e999' is not a time"},
        {"2 key down left\n1 key up left\n", "ride.txt:2: time 1 comes before the line above"},
        {"1\n", "ride.txt:1: expected a time and an action"},
        {"1 jump\n", "ride.txt:1: unknown action 'jump'"},
        {"1 key left\n", "ride.txt:1: expected 'TIME key down|up NAME'"},
        {"1 key sideways left\n", "a key goes 'down' or 'up', not 'sideways'"},
        {"1 key down left right\n", "expected 'TIME key down|up NAME'"},
        {"1 touch down 640\n", "ride.txt:1: expected 'TIME touch down|move X Y'"},
        {"1 touch down 640 abc\n", "'abc' is not a screen coordinate"},
        {"1 touch down -5 10\n", "'-5' is not a screen coordinate"},
        {"1 touch down 99999 10\n", "'99999' is not a screen coordinate in pixels (0 to 16384)"},
        {"1 mouse down 10 16385\n", "'16385' is not a screen coordinate"},
        {"0x10 key down left\n", "ride.txt:1: '0x10' is not a time"},
        {"1e1 key down left\n", "'1e1' is not a time"},
        {"1.2.3 key down left\n", "'1.2.3' is not a time"},
        {". key down left\n", "'.' is not a time"},
        {"1 tilt 0x0.8\n", "tilt '0x0.8' is not a number"},
        {"1 tilt nan\n", "tilt 'nan' is not a number"},
        {"1 touch tap 1 2\n", "a touch goes 'down', 'move' or 'up', not 'tap'"},
        {"1 touch up 5\n", "expected 'TIME touch up' or 'TIME touch up X Y'"},
        {"1 touch move 1 2\n", "ride.txt:1: no finger is down"},
        {"1 touch down 1 2\n2 touch up\n3 touch up\n", "ride.txt:3: no finger is down"},
        {"1 touch down 1 2\n2 touch down 1 2\n", "ride.txt:2: the finger is down already"},
        {"1 mouse down 1 2\n2 mouse down 3 4\n", "ride.txt:2: the mouse button is down already"},
        {"1 touch down 1 2\n2 mouse up\n", "ride.txt:2: the mouse button is not down"},
        {"1 tilt\n", "expected 'TIME tilt X (-1 to 1)'"},
        {"1 tilt 1.5\n", "tilt '1.5' is not a number from -1 to 1"},
        {"1 tilt left\n", "tilt 'left' is not a number"},
        {"1 click\n", "ride.txt:1: expected 'TIME click|press|release NAME'"},
        {"1 press Next Button\n", "expected 'TIME click|press|release NAME'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parse(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const InputScriptError& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr(c.says));
        }
    }
}

TEST(InputFile, MissingFileIsAnError) {
    EXPECT_THROW(InputScript::load("/no/such/dir/ride.txt"), InputScriptError);
}

// The kind of file must be checked before the read: /dev/zero never ends, so a check made too late
// would show up as a hang and not as a failed expectation.
TEST(InputFile, WhatIsNoFileOfLinesIsRefusedBeforeItIsRead) {
    testing_support::TempDir dir;
    const auto big = dir.path() / "big.input";
    {
        std::ofstream out(big);
        // A line is 16 bytes with its newline, and the loop writes one line more than fits: at 1
        // MiB that is 65537 lines, 16 bytes over.
        for (std::size_t i = 0; i * 16 <= InputScript::kMaxFileBytes; ++i)
            out << "1 key down left\n";
    }
    struct Case {
        std::filesystem::path file;
        const char* says;
    };
    const auto fifo = dir.path() / "ride.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);  // nobody writes it: reading it would wait for good
    const Case cases[] = {
        {dir.path(), "is a folder"},
        {"/dev/zero", "is a device"},
        {fifo, "is a pipe"},
        {big, "larger than 1 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        try {
            InputScript::load(c.file);
            ADD_FAILURE() << "accepted";
        } catch (const InputScriptError& e) {
            EXPECT_THAT(e.what(), testing::StartsWith(c.file.string() + ": "));
            EXPECT_THAT(e.what(), testing::HasSubstr(c.says));
        }
    }
}

// Records what the engine's input reports after each played frame, so entry k of seen_ and keys_
// belongs to frame k, counted from the first play() of the test.
class PlayedInput : public testing_support::EngineTest {
  protected:
    /// Plays `script` over `count` headless frames, as the run loop does.
    void play(InputScript& script, int count) {
        // Nothing uses this object by name: it has to be alive while the frames run. It is made
        // anew in each play(), so a test that calls play() several times relies on the script
        // going on where it stopped.
        const game::TimedInput input(engine(), devices, nullptr, &script, nullptr);
        for (int i = 0; i < count; ++i) {
            frames(1);
            seen_.push_back(engine().input().touches());
            keys_.push_back(engine().input().getKey("left"));
        }
    }
    platform::backend::DeviceInput devices{engine()};
    std::vector<std::vector<platform::Touch>> seen_;
    std::vector<bool> keys_;
};

TEST_F(PlayedInput, EventsArriveInTheFrameOfTheirTimeAndTheFingerGoesThroughItsPhases) {
    openScene("Empty", [](platform::Scene& s) { s.createObject("Nothing"); });
    InputScript script = parse(
        "0.05 key down left\n"
        "0.1 key up left\n"
        "0.1 touch down 100 200\n"
        "0.1 touch move 150 200\n"  // the same frame: seen on the next one
        "0.2 touch up\n"
        "0.3 tilt 0.4\n");
    play(script, 24);
    // Frame k (from 0) spans (k/60, (k+1)/60] s: 0.05 s falls in frame 2, 0.1 s in frame 5.
    EXPECT_FALSE(keys_[1]);
    // 0.05 s is 3/60, the closing edge of frame 2, which still belongs to it; the key is then held
    // until 0.1 s, or 6/60, in frame 5.
    EXPECT_TRUE(keys_[2]);
    EXPECT_TRUE(keys_[4]);
    EXPECT_FALSE(keys_[5]);
    using P = platform::TouchPhase;
    ASSERT_EQ(seen_[5].size(), 1u);
    EXPECT_EQ(seen_[5][0].phase, P::Began);
    EXPECT_EQ(seen_[5][0].position, glm::vec2(100, 200));
    // The move shares its time with the touch down but is held back a frame, so that Began is seen
    // at (100, 200) first; the delta is 150 - 100 = 50.
    ASSERT_EQ(seen_[6].size(), 1u);
    EXPECT_EQ(seen_[6][0].phase, P::Moved);
    EXPECT_EQ(seen_[6][0].deltaPosition, glm::vec2(50, 0));
    EXPECT_EQ(seen_[7][0].phase, P::Stationary);
    ASSERT_EQ(seen_[11].size(), 1u);
    EXPECT_EQ(seen_[11][0].phase, P::Ended);
    // An up without a point ends the touch where the last move left it.
    EXPECT_EQ(seen_[11][0].position, glm::vec2(150, 200));
    EXPECT_TRUE(seen_[12].empty());
    // A tilt holds after its event: the script set it at 0.3 s and it is read after frame 23.
    EXPECT_FLOAT_EQ(engine().input().acceleration().x, 0.4f);
    EXPECT_TRUE(script.finished());
}

// One click line runs the whole press, release, click sequence, so the three good lines give six
// calls. A name that no button has is logged with its line number instead of throwing.
TEST_F(PlayedInput, ButtonsAreReachedByObjectName) {
    std::vector<std::string> calls;
    openScene("Buttons", [&](platform::Scene& s) {
        auto& b = s.createObject("Go").addComponent<platform::Button>();
        b.onClick.add("click", [&] { calls.push_back("click"); });
        b.onPress.add("press", [&] { calls.push_back("press"); });
        b.onRelease.add("release", [&] { calls.push_back("release"); });
    });
    InputScript script = parse("0 press Go\n0.05 release Go\n0.1 click Go\n0.1 click Missing\n");
    play(script, 10);
    // A release after a press is a click, as with a finger.
    EXPECT_THAT(calls,
                testing::ElementsAre("press", "release", "click", "press", "release", "click"));
    EXPECT_TRUE(log_.contains("Input line 4: no button 'Missing'"));
}

// --- through the devices' path, as the window's own input goes ---------------------------------

TEST_F(PlayedInput, TiltComesFromTheTiltKeysUntilTheFileTiltsTheDevice) {
    openScene("Empty", [](platform::Scene& s) { s.createObject("Nothing"); });
    // The q and e keys tilt opposite ways. At 0.1 s one is let go and the other pressed in the
    // same frame; at 0.4 s q is pressed after the file has set a tilt, which must win.
    InputScript script = parse(
        "0 key down q\n"
        "0.1 key up q\n"
        "0.1 key down e\n"
        "0.2 key up e\n"
        "0.3 tilt 0.5\n"
        "0.4 key down q\n");
    using platform::backend::DeviceInput;
    struct Want {
        int frame;
        float x;
    };
    // play() does not record the tilt, so the frames are run one by one and x is noted after each.
    std::vector<float> x;
    for (int i = 0; i < 30; ++i) {
        play(script, 1);
        x.push_back(engine().input().acceleration().x);
    }
    // Frame k (from 0) spans (k/60, (k+1)/60] s.
    for (Want w : {Want{1, -DeviceInput::kTilt}, Want{7, DeviceInput::kTilt}, Want{13, 0.0f},
                   Want{19, 0.5f}, Want{25, 0.5f}}) {
        // The frames checked lie inside the stretches, away from their edges: q is held from frame
        // 0, e from 5, neither from 11, the tilt of 0.5 comes in frame 17 and the second q in 23.
        SCOPED_TRACE("frame " + std::to_string(w.frame));
        EXPECT_FLOAT_EQ(x[static_cast<std::size_t>(w.frame)], w.x);
    }
    // The acceleration keeps length 1: with x at 0.5, y is -sqrt(1 - 0.25), about -0.866.
    EXPECT_NEAR(engine().input().acceleration().y, -std::sqrt(0.75f), 1e-6f);
}

// Adds a scene with one button whose callbacks count in calls; a name not counted yet reads 0
// through operator[].
class PlayedTaps : public PlayedInput {
  protected:
    std::map<std::string, int> calls;
    void SetUp() override {
        openScene("Buttons", [&](platform::Scene& s) {
            // In the top left corner: a point read with the wrong origin misses it.
            auto& b = s.createObject("Corner").addComponent<platform::Button>();
            b.rect = {.anchor = {0, 0}, .offset = {60, 40}, .size = {100, 60}};
            b.onPress.add("press", [&] { ++calls["press"]; });
            b.onRelease.add("release", [&] { ++calls["release"]; });
            b.onClick.add("click", [&] { ++calls["click"]; });
        });
    }
    // The cast to a reference throws std::bad_cast when the engine has another kind of ads
    // service, so a test stops there.
    platform::LocalAdsSdk& sdk() { return dynamic_cast<platform::LocalAdsSdk&>(engine().ads()); }
};

TEST_F(PlayedTaps, AMouseOrAFingerOnAButtonsPlacePressesIt) {
    for (const char* pointer : {"mouse", "touch"}) {
        SCOPED_TRACE(pointer);
        calls.clear();
        const std::string p = pointer;
        // Script times are on the engine's running clock, and the second pass starts 30 frames
        // later, so the events are placed from the present time.
        const double t = engine().time().unscaledTime();
        // std::to_string writes plain decimals such as 0.050000, which matters because the parser
        // refuses exponents.
        auto at = [&](double dt) { return std::to_string(t + dt) + " " + p; };
        // (60, 40) from the top left of a 1280x720 screen is (60, 680) from its bottom left.
        InputScript script = parse(at(0.05) + " down 60 680\n" + at(0.2) + " up 62 681\n" +
                                   at(0.3) + " down 60 40\n" + at(0.4) + " up 60 40\n");
        // 30 frames are 0.5 s, past the last up at 0.4 s. The first tap, 720 - 680 = 40 down from
        // the top, is the one on the button.
        play(script, 30);
        EXPECT_EQ(calls["press"], 1);
        EXPECT_EQ(calls["release"], 1);
        EXPECT_EQ(calls["click"], 1) << "the second tap is at the bottom of the screen";
    }
}

TEST_F(PlayedTaps, AFullScreenAdTakesTheTapsUntilItsCloseButtonIsTapped) {
    sdk().settings.loadDelaySeconds = 0.0;
    sdk().settings.closeUnseen = false;  // the player closes it, as in the window
    testing_support::HeldAds held(sdk());
    held.loadInterstitial();
    frames(2);
    held.showInterstitial();
    ASSERT_TRUE(sdk().fullScreenAd());
    const double t = engine().time().unscaledTime();
    auto at = [&](double dt) { return std::to_string(t + dt) + " mouse "; };
    // The close button sits at the top right: (1184..1256, 24..96) on the canvas.
    InputScript script =
        parse(at(0.05) + "down 60 680\n" + at(0.1) + "up 60 680\n" + at(0.2) + "down 1220 660\n" +
              at(0.3) + "up 1220 660\n" + at(0.4) + "down 60 680\n" + at(0.5) + "up 60 680\n");
    // These 10 frames, about 0.17 s, hold the tap made while the ad covers the button.
    play(script, 10);
    EXPECT_EQ(calls["press"], 0) << "the button under the ad must not react";
    EXPECT_TRUE(seen_.back().empty()) << "nor is the tap a touch of the game";
    // Runs to about 0.33 s: the tap at y 660 is 720 - 660 = 60 from the top, inside the close
    // button's 24 to 96.
    play(script, 10);
    EXPECT_FALSE(sdk().fullScreenAd());
    play(script, 20);
    // One click in all: the tap from 0.4 to 0.5 s arrives, and the one made under the ad was
    // dropped, not kept for later.
    EXPECT_EQ(calls["click"], 1);
}

}  // namespace
