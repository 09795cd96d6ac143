// The native ad panel: creating it asks twice, the first ad fills the widgets and raises the
// panel's opacity, a later one replaces it, each enabling asks again, the shown parts are
// registered with the ad in their order, and a failure is only logged.

#include <gmock/gmock.h>

#include "services/medaition_setting.hpp"
#include "services/native_ads_script.hpp"
#include "services_fixture.hpp"

namespace {

using game::NativeAdsScript;

// Builds an ad panel in a scene, lets its script ask the scripted ads SDK for ads, then plays the
// SDK's answer and runs a frame before reading the widgets. The SDK writes down each request, so
// the tests count requests as well as look at the result. openPanel() has to come first in every
// test: it sets the panel pointer that the other helpers go through.
class NativeAdPanel : public services_testing::ServicesTest {
  protected:
    // Wires the script's fields by hand, as a scene file would, with the widgets as children of
    // the panel. open() also runs the first frame, so the requests made on creation are already
    // recorded when this returns.
    void openPanel() {
        open("Panel", [this](platform::Scene& s) {
            platform::GameObject& adPanel = s.createObject("NativeAdPanel");
            auto& group = adPanel.addComponent<platform::CanvasGroup>();
            // Differs from the 1.0 a loaded ad gives, so a test can tell an untouched panel from a
            // raised one.
            group.alpha = 0.3f;
            auto image = [&](const char* name) -> platform::Image& {
                return s.createObject(name, &adPanel).addComponent<platform::Image>();
            };
            auto text = [&](const char* name) -> platform::Text& {
                return s.createObject(name, &adPanel).addComponent<platform::Text>();
            };
            auto& script = adPanel.addComponent<NativeAdsScript>();
            script.nativeAdCanvas = group;
            script.nativeAdIconImage = image("Icon");
            // Starts hidden, so the arriving ad has something to switch on.
            script.nativeAdIconImage->gameObject().setActive(false);
            script.nativeAdChoicesAdImage = image("AdChoices");
            script.nativeAdHeadingText = text("Headline");
            script.nativeAdAdvertiserText = text("Advertiser");
            script.nativeAdStoreText = text("Store");
            script.nativeAdBodyText = text("Body");
            panel = &adPanel;
        });
    }
    NativeAdsScript& script() { return *panel->getComponent<NativeAdsScript>(); }
    // Neither the object nor its text is checked for null, so the name must be that of a text
    // widget made in openPanel().
    std::string shown(const char* name) {
        return engine().find(name)->getComponent<platform::Text>()->text;
    }
    // Only the headline varies, which is enough to tell two ads apart. The order is headline,
    // advertiser, store, body, then the two pictures, which share one texture.
    static platform::NativeAdParts parts(const char* headline) {
        auto icon = std::make_shared<const platform::Texture>(
            platform::Texture::filled(4, 4, glm::vec4(1.0f)));
        return {headline, "Stunt Trials", "Free", "Ride it", icon, icon};
    }
    platform::GameObject* panel = nullptr;
};

TEST_F(NativeAdPanel, CreatingItAsksTwiceAndTheFirstAdFillsThePanel) {
    openPanel();
    // Each request is a loader created and then a load naming the test device, so both counts must
    // be 2.
    EXPECT_EQ(ads->count("create native loader " + game::MedaitionSetting::admobNativeAdId()), 2);
    EXPECT_EQ(ads->count("load native test device " + game::MedaitionSetting::testAdDeviceId()), 2);
    EXPECT_FLOAT_EQ(panel->getComponent<platform::CanvasGroup>()->alpha, 0.3f)
        << "the scene's opacity until an ad arrives";
    ads->nativeAdLoaded(parts("First"));
    frames(1);
    EXPECT_TRUE(log_.contains("Ads", "****************Native Ad  ----   loaded***********"));
    EXPECT_EQ(shown("Headline"), "First");
    EXPECT_EQ(shown("Advertiser"), "Stunt Trials");
    EXPECT_EQ(shown("Store"), "Free");
    EXPECT_EQ(shown("Body"), "Ride it");
    EXPECT_TRUE(engine().find("Icon")) << "the icon's object is shown";
    EXPECT_TRUE(script().nativeAdIconImage->texture);
    EXPECT_TRUE(script().nativeAdChoicesAdImage->texture);
    EXPECT_FLOAT_EQ(panel->getComponent<platform::CanvasGroup>()->alpha, 1.0f);
    EXPECT_FALSE(script().unifiedNativeAdLoaded) << "set and cleared in one delivery";
    // Names are gathered because the ad hands back objects; the comparison below is strict about
    // order and about extra entries.
    std::vector<std::string> registered;
    for (const auto& o : script().nativeAd->registeredObjects()) registered.push_back(o->name);
    EXPECT_THAT(registered, testing::ElementsAre("Icon", "AdChoices", "Headline", "Body"))
        << "the advertiser and the store are not registered";

    ads->nativeAdLoaded(parts("Second"));
    frames(1);
    EXPECT_EQ(shown("Headline"), "Second") << "a later ad replaces the first";
}

TEST_F(NativeAdPanel, EachEnablingAsksAgainAndAFailureIsOnlyLogged) {
    openPanel();
    // Forgets the two requests of the creation, so the 3 below counts the enablings alone.
    ads->clearCalls();
    for (int i = 0; i < 3; ++i) {
        // Switched off first so that switching on is a real change: three rounds give three
        // enablings and three loaders.
        panel->setActive(false);
        panel->setActive(true);
    }
    EXPECT_EQ(ads->count("create native loader"), 3);
    ads->nativeAdFailed("No fill");
    frames(1);
    EXPECT_TRUE(log_.contains("Ads", "Native ad failed to load: No fill"));
    // Still 3 after the failure and a further frame.
    EXPECT_EQ(ads->count("create native loader"), 3) << "no retry of its own";
}

TEST_F(NativeAdPanel, AnAdWithoutIconOrStoreLeavesThoseWidgetsEmpty) {
    openPanel();
    // Filled by position: the empty third string is the store and the two nulls are the pictures.
    // Both must be taken without an error.
    ads->nativeAdLoaded({"Headline only", "Someone", "", "Body", nullptr, nullptr});
    frames(1);
    EXPECT_EQ(shown("Store"), "");
    EXPECT_FALSE(script().nativeAdIconImage->texture);
    EXPECT_EQ(log_.errors(), 0);
}

}  // namespace
