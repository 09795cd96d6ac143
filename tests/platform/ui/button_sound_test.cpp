// The buttons' click: after the click operations, on the interface channel, once; never on top
// of a screen's own click, never for the held controls, and served by the open scene's sound.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/audio/audio_source.hpp"
#include "platform/audio/null_audio_device.hpp"
#include "platform/audio/synth.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/button_sound.hpp"
#include "platform/ui/widgets.hpp"
#include "support/test_engine.hpp"

namespace {

using platform::AudioChannel;
using platform::Button;
using platform::GameObject;
using platform::Scene;

// Runs real buttons in scenes opened on the test engine and judges them by the starts its audio
// device recorded.
class ButtonSoundTest : public testing_support::EngineTest {
  protected:
    platform::NullAudioDevice& device() {
        // The cast is to a reference, so an engine running on another kind of device throws
        // std::bad_cast here instead of handing back a null.
        return dynamic_cast<platform::NullAudioDevice&>(engine().audio());
    }
    /// The scene's button sound, playing `clipName`.
    static void addSound(Scene& s, const std::string& clipName) {
        GameObject& o = s.createObject("ButtonSound");
        o.addComponent<platform::AudioSource>();
        o.addComponent<platform::ButtonSound>().click =
            platform::synth::tone(clipName, 1500, 0.03f);
    }
    /// A screen object with its own source, so an operation can play a sound of its own.
    static GameObject& screen(Scene& s) {
        GameObject& o = s.createObject("Screen");
        o.addComponent<platform::AudioSource>();
        return o;
    }
};

TEST_F(ButtonSoundTest, ClicksOnceUnlessTheOperationMadeAnInterfaceSoundOfItsOwn) {
    struct Case {
        const char* what;
        // Gets the button and the screen's own source while the scene is being built, before the
        // click.
        std::function<void(Button&, platform::AudioSource&)> bind;
        bool interactable;
        int clicks;
    };
    // The bound operations capture this clip by reference and run later, in click(), so it has to
    // be declared outside the loop and outlive every case.
    const platform::ClipRef own = platform::synth::tone("own", 900, 0.05f);
    const Case cases[] = {
        {"an operation without a sound",
         [](Button& b, platform::AudioSource&) { b.onClick.add("quiet", [] {}); }, true, 1},
        {"an operation with its own click",
         [&](Button& b, platform::AudioSource& s) {
             b.onClick.add("clicks",
                           [&s, &own] { s.playOneShot(own, 1, AudioChannel::Interface); });
         },
         true, 0},
        {"an operation with a crash, not a click",
         [&](Button& b, platform::AudioSource& s) {
             // Same clip and source as the case above; only the channel differs, and that alone
             // turns the expected count from 0 to 1.
             b.onClick.add("crash", [&s, &own] { s.playOneShot(own, 1, AudioChannel::Effects); });
         },
         true, 1},
        {"a held control, worked on press and release",
         [](Button& b, platform::AudioSource&) {
             // Nothing is added to onClick here, yet the loop still calls click(): press and
             // release operations alone must not earn a click.
             b.onPress.add("gas", [] {});
             b.onRelease.add("release", [] {});
         },
         true, 0},
        {"a button that cannot be pressed",
         [](Button& b, platform::AudioSource&) { b.onClick.add("quiet", [] {}); }, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Button* button = nullptr;
        openScene(c.what, [&](Scene& s) {  // a scene per case: a name keeps its builder
            addSound(s, "button");
            GameObject& o = screen(s);
            // Filled in by the builder and dereferenced below, so openScene has to run the builder
            // before it returns.
            button = &o.addComponent<Button>();
            button->interactable = c.interactable;
            c.bind(*button, *o.getComponent<platform::AudioSource>());
        });
        // Every case plays the same clip name, so starts left from an earlier case would be
        // counted again: the second case would see 1 instead of 0.
        device().reset();
        button->click();
        EXPECT_EQ(device().plays("button"), c.clicks);
        for (const auto& start : device().starts()) {
            // An operation's own sound may rightly use another channel, as the crash does.
            if (start.clip != "button") continue;
            EXPECT_EQ(start.channel, AudioChannel::Interface);
        }
    }
    EXPECT_EQ(log_.errors(), 0);
}

TEST_F(ButtonSoundTest, TheOpenScenesSoundServesAndASceneWithoutOneIsSilent) {
    auto sceneWith = [&](const char* name, const char* clip) {
        openScene(name, [clip](Scene& s) {
            if (clip) addSound(s, clip);
            s.createObject("Go").addComponent<Button>().onClick.add("go", [] {});
        });
    };
    sceneWith("Menu", "menu tick");
    press("Go");
    sceneWith("Level", "level tick");
    press("Go");
    // Counted after both presses with no reset between: a second press served by the old scene
    // would make this 2 and the next count 0.
    EXPECT_EQ(device().plays("menu tick"), 1);
    EXPECT_EQ(device().plays("level tick"), 1) << "the next scene's sound takes over";
    sceneWith("Bare", nullptr);
    press("Go");
    // Still the two starts from Menu and Level, so the press in Bare added none of any clip.
    EXPECT_EQ(device().starts().size(), 2u);
    EXPECT_EQ(log_.errors(), 0);
}

}  // namespace
