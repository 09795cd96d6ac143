// Sources on the null device: what plays and when (on awake, once, in a loop), what stops it,
// and the faults of scene content and of wiring, each a logged error instead of a crash.

#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/audio_source.hpp"
#include "platform/audio/null_audio_device.hpp"
#include "platform/audio/synth.hpp"
#include "platform/core/game_object.hpp"
#include "support/test_engine.hpp"

namespace {

using platform::AudioSource;
using platform::GameObject;

// The tests read results from the engine's null device, which counts plays by clip name, and
// logged faults from the base fixture's log_.
class AudioSourceTest : public testing_support::EngineTest {
  protected:
    platform::NullAudioDevice& device() {
        // The cast is to a reference, so it throws std::bad_cast when the engine's audio is
        // another type. The test that swaps in NotADevice therefore checks the log alone.
        return dynamic_cast<platform::NullAudioDevice&>(engine().audio());
    }
    // The first argument is the name the tests later pass to plays(), so "engine" and "click" must
    // match there.
    const platform::ClipRef engineLoop = platform::synth::tone("engine", 90.0f, 0.5f);
    const platform::ClipRef click = platform::synth::tone("click", 1200.0f, 0.05f);
};

/// Plays a click on its own object's source when the test presses it.
class Clicker : public platform::Behaviour<Clicker> {
  public:
    platform::ClipRef clip;
    void awake() override {
        // clip is read when the message arrives, not when the handler is added, so a test can
        // assign it after addComponent has returned.
        onMessage("click", [this](const std::string&) {
            platform::playOneShotOn(*this, clip, platform::AudioChannel::Interface);
        });
    }
};

TEST_F(AudioSourceTest, LoopPlaysFromAwakeUntilItsObjectIsHidden) {
    AudioSource* source = nullptr;
    GameObject* later = nullptr;
    openScene("Sound", [&](platform::Scene& s) {
        GameObject& bike = s.createObject("Bike");
        source = &bike.addComponent<AudioSource>();
        // These fields are set after addComponent, so the one play expected below needs awake to
        // run once they are filled in.
        source->clip = engineLoop;
        source->loop = true;
        source->playOnAwake = true;
        later = &s.createObject("Later");
        // The object is hidden before it gets its source, so its awake has to wait for the
        // setActive(true) at the end.
        later->setActive(false);
        auto& waiting = later->addComponent<AudioSource>();
        waiting.clip = click;
        waiting.playOnAwake = true;
    });
    EXPECT_EQ(device().plays("engine"), 1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(device().plays("click"), 0) << "an object that starts hidden is not awake";

    source->gameObject().setActive(false);
    EXPECT_FALSE(source->isPlaying()) << "hiding the object stops its sound";
    source->gameObject().setActive(true);
    EXPECT_EQ(device().plays("engine"), 1) << "awake runs once: showing it again plays nothing";

    later->setActive(true);
    EXPECT_EQ(device().plays("click"), 1);
}

TEST_F(AudioSourceTest, OneShotsAddUpOverWhatPlaysAndANullClipIsAWarning) {
    AudioSource* source = nullptr;
    openScene("Sound", [&](platform::Scene& s) {
        source = &s.createObject("Menu").addComponent<AudioSource>();
    });
    source->play();  // no clip: nothing to play, nothing to say
    // The source's own clip is still unset: playOneShot uses only the clip it is given, and the
    // second call adds to the count instead of replacing the first.
    source->playOneShot(click);
    source->playOneShot(click, 0.5f);
    EXPECT_EQ(device().plays("click"), 2);
    EXPECT_EQ(log_.count("playOneShot"), 0);
    // A null clip is reported under the object's name, Menu, and the error count must stay at 0.
    source->playOneShot(nullptr);
    EXPECT_TRUE(log_.contains("Audio", "Menu: playOneShot without a clip"));
    EXPECT_EQ(log_.errors(), 0);
}

TEST_F(AudioSourceTest, ClickOnAnObjectWithoutASourceIsOneLoggedFault) {
    openScene("Sound", [&](platform::Scene& s) {
        s.createObject("WithSource").addComponent<AudioSource>();
        s.findIncludingInactive("WithSource")->addComponent<Clicker>().clip = click;
        s.createObject("Bare").addComponent<Clicker>().clip = click;
    });
    EXPECT_EQ(engine().sendMessage("WithSource", "click"), 1);
    EXPECT_EQ(device().plays("click"), 1);
    // The message still counts as delivered (1) although its handler fails; the failure shows only
    // in the log.
    EXPECT_EQ(engine().sendMessage("Bare", "click"), 1);
    EXPECT_EQ(log_.errors(), 1);
    EXPECT_TRUE(log_.contains("Clicker has no AudioSource"));
}

/// A sound output that is not an AudioDevice: an app that wired the engine wrongly.
class NotADevice : public platform::FrameAudio {
  public:
    void update() override {}
    void setPaused(bool) override {}
};

TEST_F(AudioSourceTest, EngineWiredWithSomethingElseFaultsEachPlayInsteadOfCrashing) {
    // The device is swapped before the scene opens, so Menu's source never meets the null device.
    engine().setAudioDevice(std::make_unique<NotADevice>());
    openScene("Sound", [&](platform::Scene& s) {
        s.createObject("Menu").addComponent<AudioSource>();
        s.findIncludingInactive("Menu")->addComponent<Clicker>().clip = click;
    });
    EXPECT_EQ(engine().sendMessage("Menu", "click"), 1);
    EXPECT_EQ(log_.errors(), 1) << "the click fails at the fault boundary";
    frames(2);
    EXPECT_EQ(log_.errors(), 1) << "frames without sound calls go on quietly";
}

}  // namespace
