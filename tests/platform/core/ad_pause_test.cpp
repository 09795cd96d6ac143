// A full-screen ad takes the player out of the game, as another app would on a phone: while it is
// up, game time stands (no delta, no fixed steps, no timed waits), input reads as idle and sound
// is paused; when it closes, everything resumes where it was. The time scale is the game's own
// and is left as the game set it.

#include <gmock/gmock.h>

#include "platform/audio/audio_source.hpp"
#include "platform/audio/null_audio_device.hpp"
#include "platform/audio/synth.hpp"
#include "platform/input/input.hpp"
#include "platform/services/local_ads_sdk.hpp"
#include "probe.hpp"
#include "support/held_ads.hpp"

namespace core_test {
namespace {

using platform::Scene;
using platform::Sequence;

Sequence waitThenNote(double seconds) {
    co_await platform::wait(seconds);
    note("seq:done");
}

class AdPause : public CoreTest {
  protected:
    void SetUp() override {
        sdk().settings.loadDelaySeconds = 0.0;
        sdk().settings.closeUnseen = false;  // the test closes the ad, as a player would
        openScene("Level", [this](Scene& s) {
            Probe& p = addProbe(s, "Rider", "rider");
            p.on["fixedUpdate"] = [this](Probe&) { ++fixedSteps; };
            p.on["update"] = [this](Probe&) {
                ++updates;
                gameSeconds += engine().time().deltaTime();
                throttle = engine().input().getKey("up") ||
                           engine().input().getAxisRaw("Vertical") > 0.0f ||
                           engine().input().touchCount() > 0;
            };
            auto& engineSound = p.gameObject().addComponent<platform::AudioSource>();
            engineSound.clip = platform::synth::tone("engine", 90.0f, 1.0f);
            engineSound.loop = true;
            engineSound.playOnAwake = true;
            rider = &p;
        });
        frames(1);
        ads.loadInterstitial();
        frames(1);
        ASSERT_TRUE(sdk().interstitialLoaded());
    }
    platform::LocalAdsSdk& sdk() { return dynamic_cast<platform::LocalAdsSdk&>(engine().ads()); }
    platform::NullAudioDevice& audio() {
        return dynamic_cast<platform::NullAudioDevice&>(engine().audio());
    }
    void reset() { fixedSteps = updates = 0, gameSeconds = 0.0; }

    testing_support::HeldAds ads{sdk()};
    Probe* rider = nullptr;
    int fixedSteps = 0, updates = 0;
    double gameSeconds = 0.0;
    bool throttle = false;
};

TEST_F(AdPause, GameTimeInputAndSoundStandWhileAFullScreenAdIsUp) {
    rider->startSequence(waitThenNote(1.0));
    seconds(0.5);
    engine().input().setKey("up", true);
    frames(1);
    ASSERT_TRUE(throttle);
    const double before = engine().time().time();

    ads.showInterstitial();
    reset();
    seconds(60.0);
    EXPECT_TRUE(engine().gamePaused());
    EXPECT_EQ(engine().time().time(), before) << "game time stands";
    EXPECT_EQ(gameSeconds, 0.0);
    EXPECT_EQ(fixedSteps, 0) << "no physics behind the ad";
    EXPECT_GT(updates, 0) << "frames still run, at a standstill";
    EXPECT_EQ(noted("seq:done"), 0) << "a timed wait does not run out behind the ad";
    EXPECT_FALSE(throttle) << "a held key does not drive the game blind";
    EXPECT_TRUE(audio().paused());
    EXPECT_EQ(engine().time().timeScale(), 1.0f) << "the game's time scale is not touched";

    sdk().closeShownAd();
    reset();
    frames(1);
    EXPECT_FALSE(engine().gamePaused());
    EXPECT_FALSE(audio().paused());
    EXPECT_TRUE(throttle) << "the key still held counts again";
    EXPECT_GT(gameSeconds, 0.0);
    seconds(0.4);
    EXPECT_EQ(noted("seq:done"), 0) << "the wait goes on where it stood";
    seconds(0.2);
    EXPECT_EQ(noted("seq:done"), 1);
}

TEST_F(AdPause, APauseTheGameMadeItselfOutlastsTheAd) {
    engine().time().setTimeScale(0.0f);  // the game's own pause menu
    ads.showInterstitial();
    seconds(2.0);
    sdk().closeShownAd();
    reset();
    seconds(2.0);
    EXPECT_EQ(engine().time().timeScale(), 0.0f);
    EXPECT_EQ(gameSeconds, 0.0) << "still paused by the game";
    engine().time().setTimeScale(1.0f);
    seconds(1.0);
    EXPECT_NEAR(gameSeconds, 1.0, 0.05);
}

TEST_F(AdPause, AnAdNobodyCanSeeClosesItselfWithoutStoppingTheGame) {
    // Headless nobody is there to close an ad: it goes at the next frame, unwatched.
    sdk().settings.closeUnseen = true;
    ads.loadRewarded();
    frames(1);
    for (bool rewardedVideo : {false, true}) {
        SCOPED_TRACE(rewardedVideo ? "rewarded video" : "interstitial");
        if (rewardedVideo)
            ads.showRewarded();
        else
            ads.showInterstitial();
        ASSERT_TRUE(sdk().fullScreenAd());
        reset();
        frames(2);
        EXPECT_FALSE(sdk().fullScreenAd());
        EXPECT_NEAR(gameSeconds, 2.0 / 60.0, 1e-6) << "not one frame paused";
    }
    EXPECT_EQ(ads.count("interstitial closed") + ads.count("rewarded video closed"), 2);
    EXPECT_EQ(ads.count("rewarded video reward"), 0) << "nobody watched it";
}

}  // namespace
}  // namespace core_test
