// The game's sounds on the null device: one click a button press (the screens' own or the
// buttons' common one, never both, never for the held riding buttons), the menu music in the
// menu only, and every sound on the channel whose volume setting should scale it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/audio/audio_source.hpp"
#include "platform/audio/null_audio_device.hpp"
#include "platform/core/game_object.hpp"
#include "platform/store/progress_store.hpp"
#include "platform/ui/widgets.hpp"
#include "progress/scene_names.hpp"
#include "scenes/menu_music.hpp"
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
        {"engine", {AudioChannel::Engine, 0.6f * 0.5f * 0.4f}},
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
    EXPECT_LE(peak, 0.35f + 1e-5f) << "quiet";
    EXPECT_EQ(game::makeMenuMusic()->samples(), s);
}

}  // namespace
