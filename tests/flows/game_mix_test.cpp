// The game's sound as a player hears it, mixed by OpenAL on its loopback device at the default
// settings: the countdown beeps with its digits and the start tone sounds as the riding buttons
// show; the menu's music sits under the engine and the effects without being lost; and no
// sample of the whole mix (a ride, its finish or its crash, the results) passes -1 dBFS.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <vector>

#include "levels/free_mode_game_manager.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/backend/openal_device.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/scene_names.hpp"
#include "riding/autopilot.hpp"
#include "riding/body_trigger.hpp"
#include "riding/motorcycle_controller.hpp"
#include "scenes/sound_bank.hpp"
#include "support/test_engine.hpp"

namespace {

using platform::AudioChannel;
using platform::backend::OpenAlDevice;

constexpr int kRate = 44100;
constexpr int kFrameSamples = kRate / 60;  // one headless frame of sound

double decibels(double level) {
    return 20.0 * std::log10(std::max(level, 1e-9));
}
double rmsOf(const std::vector<float>& stereo, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, stereo.size());
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(stereo[i]) * stereo[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}
float peakOf(const std::vector<float>& stereo) {
    float peak = 0.0f;
    for (float v : stereo) peak = std::max(peak, std::abs(v));
    return peak;
}

class GameMix : public testing_support::EngineTest {
  protected:
    OpenAlDevice* device = nullptr;

    GameMix() {
        registerGameScenes();
        store().setInt("Level", 1);
        store().setInt("Vehicle", 1);
        auto loopback = OpenAlDevice::openLoopback(kRate);
        if (!loopback) return;
        device = loopback.get();
        engine().setAudioDevice(std::move(loopback));
        // As the game does at launch; here finished first, so no start is late.
        device->prepare(game::soundBank().all());
        device->finishClips();
    }
    void SetUp() override { ASSERT_NE(device, nullptr) << "OpenAL Soft has a loopback device"; }

    /// `seconds` of frames, each followed by its sound; `eachFrame` runs after each frame.
    std::vector<float> record(double seconds, const std::function<void(int)>& eachFrame = {}) {
        std::vector<float> out;
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int f = 0; f < frames; ++f) {
            engine().frame();
            if (eachFrame) eachFrame(f);
            const std::vector<float> part = device->render(kFrameSamples);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }
    void open(const char* scene) { ASSERT_TRUE(engine().scenes().switchNow(scene)); }
};

/// Where sounds start: the first 5 ms window above a whisper after at least 0.3 s of quiet.
std::vector<double> onsetsOf(const std::vector<float>& stereo) {
    constexpr std::size_t kWindow = 2 * kRate / 200;
    std::vector<double> onsets;
    int quietWindows = 1000;
    for (std::size_t w = 0; w + kWindow <= stereo.size(); w += kWindow) {
        float peak = 0.0f;
        for (std::size_t i = w; i < w + kWindow; ++i) peak = std::max(peak, std::abs(stereo[i]));
        if (peak > 0.05f && quietWindows >= 60)
            onsets.push_back(static_cast<double>(w / 2) / kRate);
        quietWindows = peak < 0.005f ? quietWindows + 1 : 0;
    }
    return onsets;
}

/// The left channel's frequency over `seconds` from `at`, from its zero crossings.
double frequencyAt(const std::vector<float>& stereo, double at, double seconds) {
    const auto from = static_cast<std::size_t>(at * kRate) * 2;
    const auto to = std::min(stereo.size(), from + static_cast<std::size_t>(seconds * kRate) * 2);
    int crossings = 0;
    for (std::size_t i = from + 2; i < to; i += 2)
        if ((stereo[i - 2] < 0.0f) != (stereo[i] < 0.0f)) ++crossings;
    return crossings / 2.0 / seconds;
}

TEST_F(GameMix, TheCountdownBeepsWithItsDigitsAndTheStartToneWithTheRidingButtons) {
    device->setChannelVolume(AudioChannel::Engine, 0.0f);  // the effects alone
    open("Level1");
    // The frame each of them first showed in, as the player sees it.
    const char* shows[] = {"Three", "Two", "One", "Controls"};
    std::vector<int> shownAt(4, -1);
    const std::vector<float> sound = record(7.0, [&](int frame) {
        for (int i = 0; i < 4; ++i)
            if (shownAt[i] < 0 && engine().find(shows[i])) shownAt[i] = frame;
    });
    const std::vector<double> onsets = onsetsOf(sound);
    ASSERT_EQ(onsets.size(), 4u) << "three beeps and the start tone, nothing else";
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(shows[i]);
        ASSERT_GE(shownAt[i], 0);
        // The frame's sound is mixed after the frame: its first samples are the sound's start.
        EXPECT_NEAR(onsets[i], shownAt[i] / 60.0, 0.02);
    }
    // A digit's wait ends inside a frame and shows at that frame's end: a frame and an onset
    // window of leeway.
    EXPECT_NEAR(onsets[1] - onsets[0], 2.0, 1.0 / 60.0 + 0.006) << "a beep a digit, 2 s apart";
    const double beep = frequencyAt(sound, onsets[0] + 0.01, 0.08);
    EXPECT_NEAR(frequencyAt(sound, onsets[3] + 0.01, 0.08), 2.0 * beep, 0.1 * beep)
        << "the start tone an octave over the beeps";
}

TEST_F(GameMix, TheMusicSitsUnderTheEngineAndTheEffectsWithoutBeingLost) {
    // The menu's music, a whole loop.
    open(game::scenes::kMainmenu);
    record(0.5);
    const double music = rmsOf(record(12.0));

    // The engine alone while the autopilot rides Level 1, from the start of the ride.
    device->setChannelVolume(AudioChannel::Effects, 0.0f);
    open("Level1");
    record(6.0);
    game::Autopilot::attachToOpenScene();
    const double riding = rmsOf(record(12.0));
    device->setChannelVolume(AudioChannel::Effects, 1.0f);
    open(game::scenes::kMainmenu);

    // The game's effects, each as the game plays it (the effects channel, full volume, at the
    // listener), over its own length; their power averaged.
    platform::AudioSource& source =
        *engine().find("MenuMusic")->getComponent<platform::AudioSource>();
    source.stop();
    const game::SoundBank& bank = game::soundBank();
    double power = 0.0;
    int effects = 0;
    for (const auto& clip : {bank.countdownBeep, bank.startTone, bank.finishSting, bank.crashSting,
                             bank.timeUpSting, bank.levelComplete, bank.tryAgain, bank.crash}) {
        source.playOneShot(clip, 1.0f, AudioChannel::Effects);
        const double level = rmsOf(record(clip->length()));
        power += level * level;
        ++effects;
        record(0.3);
    }
    const double effect = std::sqrt(power / effects);

    std::cout << "Mix at the default settings, RMS: music " << decibels(music) << " dBFS, engine "
              << decibels(riding) << " dBFS, effects " << decibels(effect) << " dBFS\n";
    EXPECT_GT(decibels(effect), decibels(riding) + 3.0) << "the effects over the engine";
    EXPECT_LT(decibels(music), decibels(riding) - 2.0) << "the music under the engine";
    EXPECT_LT(decibels(music), decibels(effect) - 6.0) << "and under the effects";
    EXPECT_GT(decibels(music), decibels(riding) - 6.0) << "but not lost under them";
}

TEST_F(GameMix, NoSampleOfTheMixPassesMinusOneDecibel) {
    struct Case {
        const char* what;
        std::function<void()> end;  // how the ride ends
    };
    const Case cases[] = {
        {"a finish", [] { game::FreeModeGameManager::instance->LevelComplete(); }},
        {"a crash: the bones, the hit, the crowd and the sting at once",
         [this] {
             // The rider's head meets the ground, as if he had gone over the bars.
             auto* sensor = game::Motorcycle_Controller::instance->gameObject()
                                .getComponentInChildren<game::BodyTrigger>();
             auto* ground = engine().findWithTag("ground")->getComponent<platform::Collider>();
             sensor->onTriggerEnter(*ground);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open("Level1");
        float peak = peakOf(record(6.5));  // the countdown
        game::Autopilot::attachToOpenScene();
        peak = std::max(peak, peakOf(record(8.0)));  // riding, the engine revving
        c.end();
        peak = std::max(peak, peakOf(record(6.0)));  // the sting, then the results
        EXPECT_EQ(engine().scenes().activeName(), game::scenes::kGameOver);
        std::cout << "Loudest sample through " << c.what << ": " << decibels(peak) << " dBFS\n";
        EXPECT_LE(peak, OpenAlDevice::kMixCeiling);
        EXPECT_GT(peak, 0.25f) << "loud enough to be heard";
    }
}

}  // namespace
