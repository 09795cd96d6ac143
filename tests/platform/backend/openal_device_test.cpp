// Sound through OpenAL Soft, rendered on the loopback device into memory: no sound card needed.

#include <gmock/gmock.h>

#include <cmath>
#include <future>
#include <numbers>

#include "platform/audio/audio_source.hpp"
#include "platform/audio/synth.hpp"
#include "platform/backend/openal_device.hpp"
#include "platform/core/game_object.hpp"
#include "support/test_engine.hpp"

namespace {

using platform::AudioSource;
using platform::GameObject;
using platform::backend::OpenAlDevice;

// Sample frames per second, so a length written as a fraction of it is a time: kRate / 10 is 4410
// frames, or 0.1 s.
constexpr int kRate = 44100;

/// A sine that loops without a seam: a whole number of cycles in one second.
platform::ClipRef loopingSine(float frequency, float amplitude = 0.5f) {
    // The frequency has to be a whole number of hertz. At 441 Hz a cycle is 100 samples and the
    // clip ends exactly where it began; at 440.5 Hz it would end half way through a cycle and
    // click on each repeat.
    std::vector<float> samples(kRate);
    for (int i = 0; i < kRate; ++i)
        samples[static_cast<std::size_t>(i)] =
            amplitude *
            std::sin(2.0f * std::numbers::pi_v<float> * frequency * static_cast<float>(i) / kRate);
    return platform::AudioClip::made("sine", kRate, std::move(samples));
}

/// The left channel's frequency, from its zero crossings.
double frequencyOf(const std::vector<float>& stereo) {
    int crossings = 0;
    // Samples are interleaved left, right, so a step of two stays on the left channel. Zero counts
    // as positive, so pure silence gives no crossings.
    for (std::size_t i = 2; i < stereo.size(); i += 2)
        if ((stereo[i - 2] < 0.0f) != (stereo[i] < 0.0f)) ++crossings;
    const double seconds = static_cast<double>(stereo.size() / 2) / kRate;
    // Each cycle crosses zero twice. A quarter second of 441 Hz holds about 220 crossings, which
    // gives 220 / 2 / 0.25 = 440, well inside the 3% the tests allow.
    return crossings / 2.0 / seconds;
}

float peakOf(const std::vector<float>& stereo) {
    float peak = 0.0f;
    for (float v : stereo) peak = std::max(peak, std::abs(v));
    return peak;
}

double rms(const std::vector<float>& stereo) {
    // Both channels go into one figure, so it measures loudness overall and says nothing about
    // panning.
    double sum = 0.0;
    for (float s : stereo) sum += static_cast<double>(s) * s;
    return stereo.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(stereo.size()));
}

class OpenAlLoopback : public testing_support::EngineTest {
  protected:
    // These pointers only observe: the engine holds the device, and the scene holds the objects
    // and the component. After a test destroys the emitter, neither emitter nor source may be
    // used.
    OpenAlDevice* device = nullptr;
    GameObject* listener = nullptr;
    GameObject* emitter = nullptr;
    AudioSource* source = nullptr;

    void SetUp() override {
        auto loopback = OpenAlDevice::openLoopback(kRate);
        ASSERT_TRUE(loopback) << "OpenAL Soft has a loopback device";
        // Taken before the move below, since the local handle no longer holds the device
        // afterwards.
        device = loopback.get();
        engine().setAudioDevice(std::move(loopback));
        openScene("Sound", [&](platform::Scene& s) {
            listener = &s.createObject("Main Camera");
            listener->tag = "MainCamera";
            emitter = &s.createObject("Engine");
            source = &emitter->addComponent<AudioSource>();
            source->clip = loopingSine(441.0f);
            source->loop = true;
        });
    }
    /// One frame (the device follows the components), then that frame's worth of sound.
    std::vector<float> frameOfSound(int frames = kRate / 60) {
        // The engine frame must come first, so that changes a test made to components reach the
        // device before it renders. One call is one engine frame however much sound is asked for:
        // the default is 735 sample frames, while kRate / 4 renders a quarter second with no
        // further update.
        engine().frame();
        return device->render(frames);
    }
};

TEST_F(OpenAlLoopback, RisingPitchRaisesTheFrequency) {
    source->play();
    frameOfSound(kRate / 10);  // past the start
    std::vector<double> heard;
    for (float pitch : {1.0f, 1.25f, 1.5f, 2.0f}) {
        source->pitch = pitch;
        frameOfSound(kRate / 20);  // the mixer settles on the new pitch
        heard.push_back(frequencyOf(frameOfSound(kRate / 4)));
        // The bands of neighbouring pitches do not overlap: 441 Hz may read up to about 454, and
        // 551 Hz no lower than about 535.
        EXPECT_NEAR(heard.back(), 441.0 * pitch, 441.0 * pitch * 0.03) << "pitch " << pitch;
    }
    EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(OpenAlLoopback, OneShotSoundsOverTheLoopAndThenStops) {
    source->volume = 0.2f;  // a quiet engine hum under the hit
    source->play();
    frameOfSound(kRate / 10);
    const double hum = rms(frameOfSound(kRate / 10));
    // Without a hum that can be heard, the comparison with twice its level would prove nothing.
    ASSERT_GT(hum, 0.005);
    source->playOneShot(platform::synth::noiseBurst("hit", 0.2f, 4.0f), 5.0f);
    device->finishClips();  // made off the frame's thread: this capture must not miss its start
    EXPECT_GT(rms(frameOfSound(kRate / 10)), 2.0 * hum) << "the one-shot is heard";
    // With the capture above, 0.3 s has now been rendered since the hit, so the next capture
    // should hold the loop alone.
    frameOfSound(kRate / 5);
    const std::vector<float> after = frameOfSound(kRate / 4);
    EXPECT_NEAR(rms(after), hum, hum * 0.05) << "it ends with its clip";
    EXPECT_NEAR(frequencyOf(after), 441.0, 441.0 * 0.03) << "and the loop under it went on";
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(OpenAlLoopback, SpatialSourceFadesLinearlyBetweenItsDistances) {
    source->spatial = true;
    source->minDistance = 2.0f;
    source->maxDistance = 12.0f;
    listener->transform().setLocalPosition({0.0f, 0.0f, 0.0f});
    emitter->transform().setLocalPosition({0.0f, 0.0f, 2.0f});  // straight ahead
    source->play();
    frameOfSound(kRate / 10);
    // Measured at exactly minDistance, where the gain is still whole; the later levels are divided
    // by it, so the test does not depend on the clip's absolute loudness.
    const double full = rms(frameOfSound(kRate / 10));
    ASSERT_GT(full, 0.01);
    struct Case {
        float distance;
        double gain;
    };
    // Between the two distances the gain is (12 - d) / (12 - 2): 4.5 m gives 0.75 and 7 m gives
    // 0.5. Nearer than 2 m it stays at 1, and from 12 m on it is 0.
    for (Case c :
         {Case{1.0f, 1.0}, Case{4.5f, 0.75}, Case{7.0f, 0.5}, Case{12.0f, 0.0}, Case{40.0f, 0.0}}) {
        emitter->transform().setLocalPosition({0.0f, 0.0f, c.distance});
        // This stretch is thrown away so that the change from the previous gain does not leak into
        // the measurement.
        frameOfSound(kRate / 20);
        EXPECT_NEAR(rms(frameOfSound(kRate / 10)) / full, c.gain, 0.03)
            << "at " << c.distance << " m";
    }
    // The listener moves with the main camera: close to it again, the source is loud again.
    listener->transform().setLocalPosition({0.0f, 0.0f, 38.0f});
    // The emitter was left at 40 m by the last case, so the listener at 38 m is 2 m away, which is
    // minDistance again.
    frameOfSound(kRate / 20);
    EXPECT_NEAR(rms(frameOfSound(kRate / 10)) / full, 1.0, 0.03);
}

TEST_F(OpenAlLoopback, SoundOnTheRightComesOutOfTheRightChannel) {
    source->spatial = true;
    source->minDistance = 1.0f;
    source->maxDistance = 100.0f;
    emitter->transform().setLocalPosition(
        {5.0f, 0.0f, 0.0f});  // the game's +x is the camera's right
    source->play();
    frameOfSound(kRate / 10);
    const std::vector<float> sound = frameOfSound(kRate / 10);
    double left = 0.0, right = 0.0;
    // Even samples are the left channel and odd ones the right.
    for (std::size_t i = 0; i + 1 < sound.size(); i += 2) {
        left += std::abs(sound[i]);
        right += std::abs(sound[i + 1]);
    }
    EXPECT_GT(right, 2.0 * left);
}

TEST_F(OpenAlLoopback, DestroyingTheObjectSilencesItsSource) {
    source->play();
    EXPECT_GT(rms(frameOfSound(kRate / 10)), 0.01);
    engine().destroy(*emitter);
    // Two frames are let go before listening, to give the removal time to reach the mixer.
    frameOfSound();
    frameOfSound();
    EXPECT_LT(rms(frameOfSound()), 1e-4);
    EXPECT_EQ(device->voiceCount(), 0u) << "the AL source went with its component";
}

TEST_F(OpenAlLoopback, StopAndReplayStartOver) {
    source->play();
    frameOfSound();
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    // There is no settling frame here: the very first frame after stop must already be silent.
    EXPECT_LT(rms(frameOfSound()), 1e-4);
    // An octave above the first clip, so a source still playing the old one would miss the 3%
    // tolerance by far.
    source->clip = loopingSine(882.0f);  // a new clip on the same source
    source->play();
    frameOfSound(kRate / 20);
    EXPECT_NEAR(frequencyOf(frameOfSound(kRate / 4)), 882.0, 882.0 * 0.03);
}

TEST_F(OpenAlLoopback, PauseHoldsEverySoundAndResumeLetsItGoOn) {
    source->play();
    frameOfSound(kRate / 10);
    ASSERT_GT(rms(frameOfSound(kRate / 10)), 0.01);
    device->setPaused(true);
    EXPECT_LT(rms(frameOfSound(kRate / 10)), 1e-4) << "the loop is held";
    EXPECT_TRUE(source->isPlaying()) << "held, not over: the game must not restart it";

    // A loop started while paused waits for the resume.
    GameObject& other = engine().scenes().active().createObject("Horn");
    auto& horn = other.addComponent<AudioSource>();
    horn.clip = loopingSine(882.0f);
    horn.loop = true;
    horn.play();
    EXPECT_LT(rms(frameOfSound(kRate / 10)), 1e-4);
    device->setPaused(false);
    // The first loop has to go, or its 441 Hz would mix with the horn's 882 Hz and spoil the count
    // of zero crossings.
    source->stop();
    frameOfSound(kRate / 20);
    EXPECT_NEAR(frequencyOf(frameOfSound(kRate / 4)), 882.0, 882.0 * 0.03);

    // So does a one-shot.
    horn.stop();
    frameOfSound();
    device->setPaused(true);
    source->playOneShot(platform::synth::noiseBurst("hit", 0.2f, 4.0f));
    // With the clip ready, the silence that follows can only come from the pause and not from a
    // sound still being made.
    device->finishClips();
    EXPECT_LT(rms(frameOfSound(kRate / 10)), 1e-4);
    device->setPaused(false);
    EXPECT_GT(rms(frameOfSound(kRate / 20)), 0.01) << "the one-shot plays on resume";
}

}  // namespace

namespace {

TEST_F(OpenAlLoopback, ChannelAndMasterVolumesScaleWhatASourcePlays) {
    source->channel = platform::AudioChannel::Engine;
    source->play();
    frameOfSound(kRate / 10);
    const double full = rms(frameOfSound(kRate / 10));
    ASSERT_GT(full, 0.1);
    device->setChannelVolume(platform::AudioChannel::Engine, 0.5f);
    frameOfSound(kRate / 20);  // the gain follows at the next update
    // Levels are compared as ratios to full. The channel and master volumes multiply, so 0.5 here
    // becomes 0.5 * 0.5 = 0.25 once the master is halved too.
    EXPECT_NEAR(rms(frameOfSound(kRate / 10)) / full, 0.5, 0.05);
    device->setMasterVolume(0.5f);
    frameOfSound(kRate / 20);
    EXPECT_NEAR(rms(frameOfSound(kRate / 10)) / full, 0.25, 0.05);
    device->setChannelVolume(platform::AudioChannel::Effects, 0.0f);
    frameOfSound(kRate / 20);
    EXPECT_NEAR(rms(frameOfSound(kRate / 10)) / full, 0.25, 0.05)
        << "another channel's volume leaves this source alone";
    device->setChannelVolume(platform::AudioChannel::Engine, 2.0f);  // held to 1
    // The setter itself holds the value, so it reads back as 1 without a frame in between.
    EXPECT_FLOAT_EQ(device->channelVolume(platform::AudioChannel::Engine), 1.0f);
}

TEST_F(OpenAlLoopback, TheMixStaysUnderTheCeilingHoweverTheSoundsStack) {
    // Each stack on its own: the loop under it at full volume, then sounds that together could
    // reach several times full scale.
    struct Case {
        const char* what;
        int oneShots;    // at once, each a loud sine at full volume
        int rightLoops;  // loud loops 2 m to the right: all of them on one speaker
    };
    const Case cases[] = {
        {"eight one-shots at once over the loop", 8, 0},
        {"loops panned hard to one side", 0, 3},
        {"both", 4, 2},
    };
    const platform::ClipRef loud =
        loopingSine(441.0f, platform::backend::OpenAlDevice::kMixCeiling);
    source->clip = loud;
    source->volume = 1.0f;
    source->play();
    frameOfSound(kRate / 10);
    // The loop's level with nothing stacked on it; each case must return to it at the end, so no
    // case may leave anything behind for the next.
    const double alone = rms(frameOfSound(kRate / 10));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<GameObject*> extra;
        for (int i = 0; i < c.rightLoops; ++i) {
            GameObject& o = engine().scenes().active().createObject("Right");
            o.transform().setLocalPosition({2.0f, 0.0f, 0.0f});
            auto& s = o.addComponent<AudioSource>();
            // The three loops run at 330, 440 and 550 Hz, so their waves drift in and out of step
            // and their peaks add up at times.
            s.clip = loopingSine(330.0f + 110.0f * static_cast<float>(i), 0.85f);
            s.loop = s.spatial = true;
            s.maxDistance = 100.0f;
            s.play();
            extra.push_back(&o);
        }
        for (int i = 0; i < c.oneShots; ++i) {
            std::vector<float> burst(kRate / 2);
            // Each burst has its own pitch: the step of 0.05 radians a sample is about 351 Hz for
            // the first, and the others are multiples of it.
            for (std::size_t k = 0; k < burst.size(); ++k)
                burst[k] = 0.85f * std::sin(0.05f * static_cast<float>(k * (i + 1)));
            source->playOneShot(platform::AudioClip::made("burst", kRate, std::move(burst)));
        }
        float peak = 0.0f;
        // Thirty frames of 735 samples make 0.5 s, the full length of the bursts. The first frame
        // counts as well, so the ceiling must hold from the onset and not only after the gain has
        // had time to react.
        for (int f = 0; f < 30; ++f) peak = std::max(peak, peakOf(frameOfSound()));
        EXPECT_LE(peak, OpenAlDevice::kMixCeiling);
        EXPECT_GT(peak, 0.5f * OpenAlDevice::kMixCeiling) << "held under, not silenced";
        // The loops would never end by themselves, and both the gain and the level checked below
        // need them gone.
        for (GameObject* o : extra) engine().destroy(*o);
        frameOfSound(kRate / 2);  // the one-shots are over
        frameOfSound();
        EXPECT_FLOAT_EQ(device->mixGain(), 1.0f) << "the listener's gain comes back";
        EXPECT_NEAR(rms(frameOfSound(kRate / 10)), alone, alone * 0.05);
    }
}

TEST_F(OpenAlLoopback, ASoundWaitsForItsClipAndAOneShotKeptWaitingTooLongIsDropped) {
    // A clip whose recipe is held back until the test lets it go.
    std::promise<void> go;
    // A shared future can be copied, which lets the recipe's lambda be copied along with it.
    std::shared_future<void> released = go.get_future().share();
    const platform::ClipRef late = platform::AudioClip::recipe("late", kRate, kRate, [released] {
        // The recipe must run on another thread than the frames: on this one it would wait for a
        // release that comes only later in the test.
        released.wait();
        std::vector<float> s(kRate);
        for (int i = 0; i < kRate; ++i)
            s[static_cast<std::size_t>(i)] =
                0.5f * std::sin(2.0f * std::numbers::pi_v<float> * 441.0f * i / kRate);
        return s;
    });
    source->clip = late;
    source->play();
    GameObject& other = engine().scenes().active().createObject("Bang");
    auto& bang = other.addComponent<AudioSource>();
    bang.playOneShot(late);
    EXPECT_TRUE(source->isPlaying()) << "as good as playing: it starts as soon as it can";
    // Two frames more than the patience, so the one-shot has certainly waited too long, while the
    // loop must outlast the same wait.
    for (int f = 0; f < static_cast<int>(OpenAlDevice::kOneShotPatience) + 2; ++f)
        EXPECT_LT(rms(frameOfSound()), 1e-4);
    go.set_value();
    device->finishClips();
    frameOfSound(kRate / 20);
    EXPECT_NEAR(frequencyOf(frameOfSound(kRate / 4)), 441.0, 441.0 * 0.03) << "the loop started";
    // The clip lasts 1 s and only 0.3 s has been rendered since the release, so a one-shot that
    // had started late would still be heard once the loop is stopped.
    source->stop();
    EXPECT_LT(rms(frameOfSound(kRate / 10)), 1e-4) << "and the late one-shot was dropped";
}

}  // namespace
