/*
 * Draws the ads test panel from a table and turns each press into a call on the shared ads facade.
 * A row pairs a place and a caption with a pointer to a facade method, so one loop serves all the
 * buttons. The rectangle request stands outside the table because it takes an anchor, which the
 * table's method type cannot carry.
 */
#include "services/demo_scene.hpp"

#include "platform/core/engine.hpp"
#include "platform/ui/gui.hpp"
#include "services/ads_plugin_script.hpp"

namespace game {

namespace {

struct DemoButton {
    float column;  // share of the screen width
    float row;     // share of the screen height
    const char* label;
    void (AdsPluginScript::*call)();
};

const DemoButton kButtons[] = {
    {0.10f, 0.050f, "Request\nBanner", &AdsPluginScript::RequestBanner},
    {0.10f, 0.225f, "Hide\nBanner", &AdsPluginScript::HideBanner},
    {0.10f, 0.400f, "Request\nInterstitial", &AdsPluginScript::RequestInterstitial},
    {0.10f, 0.575f, "Show\nInterstitial", &AdsPluginScript::ShowInterstitial},
    {0.10f, 0.750f, "Destroy\nInterstitial", &AdsPluginScript::DestroyInterstitial},
    {0.55f, 0.050f, "Request\nRewarded Ad", &AdsPluginScript::CreateAndLoadRewardedAd},
    {0.55f, 0.225f, "Show\nRewarded Ad", &AdsPluginScript::ShowRewardedAd},
    {0.55f, 0.400f, "Request\nChartboost", &AdsPluginScript::RequestChartboost},
    {0.55f, 0.575f, "Show\nChartBoost", &AdsPluginScript::ShowChartBoost},
};

}  // namespace

void DemoScene::onGui() {
    const auto& app = platform::engine().app();
    const float width = static_cast<float>(app.screenWidth);
    const float height = static_cast<float>(app.screenHeight);
    // The cast drops the fraction: a screen 1080 pixels wide gives 37.8, so captions are 37 pixels
    // high.
    fontSize_ = static_cast<int>(width * 0.035f);
    for (const DemoButton& b : kButtons) {
        // On a 1000 by 2000 screen the first button starts at (100, 100) and measures 350 by 300.
        const platform::gui::PixelRect rect{b.column * width, b.row * height, width * 0.35f,
                                            height * 0.15f};
        // The facade's instance must exist; without it a press is one logged fault.
        if (platform::gui::pixelButton(rect, b.label, static_cast<float>(fontSize_)))
            (AdsPluginScript::instance.require().*b.call)();
    }
}

void DemoScene::ShowRectangleAd() {
    AdsPluginScript::instance->RequestRectangle(platform::ScreenAnchor::BottomLeft);
}

}  // namespace game
