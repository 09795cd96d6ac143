// The game's sounds on the null device: one click a button press (the screens' own or the
// buttons' common one, never both, never for the held riding buttons), the menu music in the
// menu only, every sound on the channel whose volume setting should scale it, one sting for how
// a run ended, an engine whose revs follow any throttle and run down when it closes, at any
// frame rate, and no sound made at all by a run that plays none.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "course/hud_camera_script.hpp"
#include "levels/free_mode_game_manager.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/null_audio_device.hpp"
#include "platform/audio/synth.hpp"
#include "platform/core/game_object.hpp"
#include "platform/input/input.hpp"
#include "platform/store/progress_store.hpp"
#include "platform/ui/widgets.hpp"
#include "progress/scene_names.hpp"
#include "riding/motorcycle_controller.hpp"
#include "scenes/engine_voice.hpp"
#include "scenes/menu_music.hpp"
#include "scenes/sound_bank.hpp"
#include "settings/settings_service.hpp"
#include "support/test_engine.hpp"

namespace {

using platform::AudioChannel;

class GameSound : public testing_support::EngineTest {
  protected:
    GameSound() {
        registerGameScenes();
        store().setInt("Level", 1);
        store().setInt("Vehicle", 1);
    }
    platform::NullAudioDevice& device() {
        return dynamic_cast<platform::NullAudioDevice&>(engine().audio());
    }
    void open(const char* scene) {
        ASSERT_TRUE(engine().scenes().switchNow(scene));
        frames(1);
    }
    /// The clicks a press of `button` made: the screen's own, and the buttons' common one.
    std::pair<int, int> clicksOf(const std::string& button) {
        device().reset();
        press(button);
        return {device().plays("click"), device().plays("button")};
    }
    platform::Button& button(const char* name) {
        return *engine()
                    .scenes()
                    .active()
                    .findIncludingInactive(name)
                    ->getComponent<platform::Button>();
    }
};

TEST_F(GameSound, EveryPressClicksOnce) {
    struct Case {
        const char* scene;
        const char* button;
        int own, common;
    };
    // In order: each press leaves the screen where the next one is.
    const Case cases[] = {
        {game::scenes::kMainmenu, "GarageButton", 1, 0},    // the menu's own click
        {game::scenes::kMainmenu, "SettingsButton", 0, 1},  // a panel without one
        {"Level1", "OK", 0, 1},                             // the objective, no click of its own
        {"Level1", "PauseButton", 1, 0},
        {"Level1", "Resume", 0, 1},
    };
    std::string openScene;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        if (openScene != c.scene) open(c.scene);
        openScene = c.scene;
        EXPECT_EQ(clicksOf(c.button), std::make_pair(c.own, c.common));
    }
    EXPECT_EQ(log_.errors(), 0);
}

TEST_F(GameSound, TheHeldRidingButtonsNeverClick) {
    open("Level1");
    press("OK");
    device().reset();
    for (const char* held : {"Throttle", "Brake", "LeanBack", "LeanForward"}) {
        platform::Button& b = button(held);
        b.press();
        frames(10);
        b.release();
    }
    EXPECT_EQ(device().plays("button"), 0);
    EXPECT_EQ(device().plays("click"), 0);
}

TEST_F(GameSound, MusicPlaysInTheMenuOnly) {
    open(game::scenes::kMainmenu);
    EXPECT_EQ(device().loopsPlaying(AudioChannel::Music), 1);
    EXPECT_EQ(device().plays("menu music"), 1);
    open("Level1");
    EXPECT_EQ(device().loopsPlaying(AudioChannel::Music), 0) << "riding";
    store().setString("GameOver", "Crash");
    open(game::scenes::kGameOver);
    EXPECT_EQ(device().loopsPlaying(AudioChannel::Music), 0) << "the results";
    open(game::scenes::kMainmenu);
    EXPECT_EQ(device().loopsPlaying(AudioChannel::Music), 1) << "back in the menu";
}

TEST_F(GameSound, EachSoundFollowsItsChannelsVolume) {
    game::PlayerSettings settings;
    settings.masterVolume = 0.5f;
    settings.effectsVolume = 0.2f;
    settings.engineVolume = 0.4f;
    game::applyToEngine(engine(), settings, false);
    // What each sound is for the player's settings, and so how loud it starts: its source's
    // volume times the master volume and its channel's (no setting of their own: 1).
    struct Expected {
        AudioChannel channel;
        float gain;
    };
    const std::map<std::string, Expected> expected{
        {"menu music", {AudioChannel::Music, 0.5f * 0.5f}},
        {"click", {AudioChannel::Interface, 0.5f}},
        {"button", {AudioChannel::Interface, 0.5f}},
        {"try again", {AudioChannel::Effects, 0.5f * 0.2f}},
        {"countdown beep", {AudioChannel::Effects, 0.5f * 0.2f}},
        {"engine", {AudioChannel::Engine, 0.5f * 0.5f * 0.4f}},
    };
    open(game::scenes::kMainmenu);
    press("GarageButton");
    press("SettingsButton");
    open("Level1");
    store().setString("GameOver", "Crash");
    open(game::scenes::kGameOver);

    std::map<std::string, int> heard;
    for (const auto& start : device().starts()) {
        auto it = expected.find(start.clip);
        if (it == expected.end()) continue;
        SCOPED_TRACE(start.clip);
        ++heard[start.clip];
        EXPECT_EQ(start.channel, it->second.channel);
        EXPECT_NEAR(start.gain, it->second.gain, 1e-5f);
    }
    for (const auto& [clip, e] : expected) EXPECT_GT(heard[clip], 0) << clip;
}

TEST(MenuMusic, LoopsWithoutAJumpAndIsTheSameEveryLaunch) {
    const platform::ClipRef clip = game::makeMenuMusic();
    const std::vector<float>& s = clip->samples();
    ASSERT_GT(clip->length(), 8.0f);
    float inside = 0.0f, peak = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i) {
        inside = std::max(inside, std::abs(s[i] - s[i - 1]));
        peak = std::max(peak, std::abs(s[i]));
    }
    EXPECT_LE(std::abs(s.front() - s.back()), inside) << "the seam";
    EXPECT_LE(peak, 0.5f + 1e-5f) << "under the effects";
    EXPECT_EQ(game::makeMenuMusic()->samples(), s);
}

TEST_F(GameSound, EachEndingPlaysItsStingOnceAndALaterEndingNone) {
    struct Case {
        const char* scene;
        const char* sting;
        std::function<void()> end;
    };
    auto level = [] { return game::FreeModeGameManager::instance.get(); };
    auto course = [] { return game::HudCameraScript::instance.get(); };
    const Case cases[] = {
        {"Level1", "finish sting", [&] { level()->LevelComplete(); }},
        {"Level1", "crash sting", [&] { level()->GameOver(); }},
        {"Level1", "time up sting", [&] { level()->mytime = -1.0f; }},
        {game::scenes::kGameplay, "finish sting", [&] { course()->LevelComplete(); }},
    };
    const char* stings[] = {"finish sting", "crash sting", "time up sting"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + ": " + c.sting);
        open(c.scene);
        if (std::string(c.scene) == game::scenes::kGameplay) press("OK");
        frames(30);
        device().reset();
        c.end();
        frames(3);
        for (const char* s : stings) EXPECT_EQ(device().plays(s), s == std::string(c.sting)) << s;
        if (auto* m = level()) m->GameOver();  // a crash in the ending's wait: heard no more
        frames(3);
        EXPECT_EQ(device().plays("crash sting"), c.sting == std::string("crash sting"));
    }
}

/// The engine's revs as heard, frame by frame, riding Level 1 with frames of `delta`.
class EngineRevs : public GameSound {
  protected:
    game::EngineVoices& voices() {
        return *game::Motorcycle_Controller::instance->body->gameObject()
                    .getComponent<game::EngineVoices>();
    }
    /// Runs frames of `delta` for `seconds` of game time.
    void ride(double seconds, double delta) {
        for (double t = 0.0; t < seconds - 1e-9; t += delta) engine().frame(delta);
    }
};

TEST_F(EngineRevs, EveryThrottleRevsTheEngineAndItRunsDownAtAnyFrameRate) {
    struct Throttle {
        const char* what;
        std::function<void(bool)> hold;
    };
    const Throttle throttles[] = {
        {"the up key", [&](bool held) { engine().input().setKey("up", held); }},
        {"the GAS button", [&](bool held) {
             platform::Button& gas = button("Throttle");
             held ? gas.press() : gas.release();
         }}};
    std::vector<std::vector<float>> downs;  // each run-down, sampled every 0.1 s
    for (const Throttle& throttle : throttles) {
        for (double delta : {1.0 / 30.0, 1.0 / 60.0, 1.0 / 144.0}) {
            SCOPED_TRACE(std::string(throttle.what) + " at " + std::to_string(1.0 / delta) +
                         " fps");
            open("Level1");
            press("OK");
            throttle.hold(true);
            ride(2.0, delta);
            const float top = voices().revs();
            EXPECT_GT(top, 1.0f) << "revved up";
            throttle.hold(false);
            // How much of the way down to idle is left, every 0.1 s after the throttle closed.
            std::vector<float> left;
            for (int i = 0; i < 15; ++i) {
                ride(0.1, delta);
                left.push_back((voices().revs() - 0.5f) / (top - 0.5f));
            }
            EXPECT_GT(left[1], 0.5f) << "0.2 s after the throttle closed: still running down";
            EXPECT_TRUE(std::is_sorted(left.rbegin(), left.rend())) << "falling all the way";
            EXPECT_LT(left.back(), 0.1f) << "at idle 1.5 s on";
            downs.push_back(left);
        }
    }
    // The same run-down, whatever the frame rate and whatever the throttle.
    for (const auto& d : downs)
        for (std::size_t i = 0; i < d.size(); ++i) EXPECT_NEAR(d[i], downs[0][i], 0.02f) << i;
}

TEST_F(GameSound, ARunThatPlaysNoSoundMakesNone) {
    // The null device plays nothing: no clip's samples are made, whatever the scenes start.
    const std::uint64_t before = platform::AudioClip::madeSoFar();
    open(game::scenes::kMainmenu);
    open("Level1");
    press("OK");
    frames(420);  // the countdown's beeps, the start tone, the engine
    store().setString("GameOver", "LevelComplete");
    open(game::scenes::kGameOver);
    frames(10);
    EXPECT_GT(device().starts().size(), 5u) << "the sounds were started";
    EXPECT_EQ(platform::AudioClip::madeSoFar(), before);
}

TEST(SoundBank, EveryClipPeaksAtOrUnderMinusOneDecibelAndIsHeard) {
    const game::SoundBank bank = game::makeSoundBank();  // fresh recipes, made here
    std::set<std::string> names;
    for (const platform::ClipRef& clip : bank.all()) {
        ASSERT_TRUE(clip);
        SCOPED_TRACE(clip->name);
        EXPECT_TRUE(names.insert(clip->name).second) << "one name a sound";
        EXPECT_LE(clip->peak(), platform::synth::kCeiling);
        EXPECT_GT(clip->peak(), 0.2f);
        EXPECT_EQ(clip->samples().size(), clip->frames());
    }
}

}  // namespace
