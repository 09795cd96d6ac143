// The services in the real window (run under a virtual X server): the developer scenes tapped
// the way a player taps them, and what the window then shows read back from a screenshot. The
// top banner in its corner, an interstitial over everything until its close button, a toast,
// and a three-button dialog answered with each of its buttons (the positive one last: it quits).

#include <gmock/gmock.h>

#include <stb_image.h>

#include <sstream>

#include "app/input_script.hpp"
#include "app/timed_input.hpp"
#include "platform/backend/desktop.hpp"
#include "platform/backend/device_input.hpp"
#include "platform/services/local_ads_sdk.hpp"
#include "support/test_engine.hpp"

namespace {

using platform::backend::DeviceInput;

struct Rgb {
    float r = 0, g = 0, b = 0;
    float luminance() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
};

/// A screenshot of the 1280x720 window, read back.
class Shot {
  public:
    explicit Shot(const std::filesystem::path& file) {
        int channels = 0;
        unsigned char* data = stbi_load(file.c_str(), &width_, &height_, &channels, 3);
        if (data) pixels_.assign(data, data + static_cast<std::size_t>(width_) * height_ * 3);
        stbi_image_free(data);
    }
    bool loaded() const { return !pixels_.empty(); }
    /// The mean colour of a rect (x, y of its top left corner, width, height; window pixels).
    Rgb mean(glm::vec4 box) const {
        Rgb m;
        int n = 0;
        for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.w); ++y)
            for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.z); ++x) {
                const unsigned char* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 3];
                m.r += p[0] / 255.0f;
                m.g += p[1] / 255.0f;
                m.b += p[2] / 255.0f;
                ++n;
            }
        if (n) m = {m.r / n, m.g / n, m.b / n};
        return m;
    }

  private:
    int width_ = 0, height_ = 0;
    std::vector<unsigned char> pixels_;
};

glm::vec2 centre(glm::vec4 box) {
    return {box.x + box.z / 2.0f, box.y + box.w / 2.0f};
}

class ServicesInTheWindow : public testing_support::EngineTest {
  protected:
    void open(const char* scene) {
        registerGameScenes();
        sdk().settings.loadDelaySeconds = 0.1;
        devices = std::make_unique<DeviceInput>(engine());
        desktop = platform::backend::openDesktop(engine(), *devices,
                                                 {.width = 1280, .height = 720, .mute = true});
        ASSERT_TRUE(desktop) << "a window on the virtual X server";
        ASSERT_TRUE(engine().scenes().switchNow(scene));
        run(0.5);
    }
    void TearDown() override { desktop.reset(); }

    /// Frames of 1/60 s with the window: pump, frame, present.
    void run(double seconds) {
        const game::TimedInput input(engine(), *devices, desktop.get(), &script, nullptr);
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
            desktop->pumpEvents();
            engine().frame();
            desktop->present();
        }
    }
    /// A click at a window point (pixels from the top left), then a few frames.
    void tap(glm::vec2 at) {
        const double now = engine().time().unscaledTime();
        std::ostringstream lines;
        lines << now << " mouse down " << at.x << " " << 720.0f - at.y << "\n"
              << now + 0.05 << " mouse up\n";
        std::istringstream in(lines.str());
        script = game::InputScript::parse(in, "services.input");
        run(0.3);
    }
    /// The next frame, drawn and read back.
    Shot shot() {
        const auto file = dir_.path() / "shot.png";
        const game::TimedInput input(engine(), *devices, desktop.get(), &script, nullptr);
        desktop->pumpEvents();
        engine().frame();
        EXPECT_TRUE(desktop->present(file));
        return Shot(file);
    }
    platform::LocalAdsSdk& sdk() { return dynamic_cast<platform::LocalAdsSdk&>(engine().ads()); }

    std::unique_ptr<DeviceInput> devices;
    std::unique_ptr<platform::backend::Desktop> desktop;
    game::InputScript script;
};

// The ads test panel's buttons: columns at 10 % and 55 % of the width, rows from 5 % of the
// height, each 35 % by 15 %.
glm::vec2 adsButton(int column, int row) {
    const float rows[] = {0.05f, 0.225f, 0.40f, 0.575f, 0.75f};
    return {1280.0f * ((column ? 0.55f : 0.10f) + 0.175f), 720.0f * (rows[row] + 0.075f)};
}

TEST_F(ServicesInTheWindow, BannerStandsInTheTopRightCornerAtItsOwnSize) {
    open("AdsTest");
    tap(adsButton(0, 0));  // Request Banner: it shows itself once loaded
    run(0.3);
    ASSERT_TRUE(sdk().bannerVisible());
    const auto banner = devices->ads().layout().banner;
    ASSERT_TRUE(banner);
    EXPECT_EQ(*banner, glm::vec4(960, 0, 320, 50));
    const Shot s = shot();
    ASSERT_TRUE(s.loaded());
    // The house banner is bright on the panel's dark ground, and ends at its edges.
    EXPECT_GT(s.mean({1000, 20, 260, 25}).luminance(), 0.4f) << "the banner";
    EXPECT_LT(s.mean({900, 5, 50, 25}).luminance(), 0.2f) << "left of it";
    EXPECT_LT(s.mean({1160, 55, 100, 20}).luminance(), 0.2f) << "below it";

    tap(adsButton(0, 1));  // Hide Banner
    EXPECT_FALSE(sdk().bannerVisible());
    EXPECT_LT(shot().mean({1000, 20, 260, 25}).luminance(), 0.2f) << "gone from the screen";
}

TEST_F(ServicesInTheWindow, InterstitialCoversEverythingUntilItsCloseButton) {
    open("AdsTest");
    tap(adsButton(0, 2));  // Request Interstitial
    run(0.3);
    tap(adsButton(0, 3));  // Show Interstitial
    ASSERT_EQ(sdk().fullScreenAd(), platform::AdKind::Interstitial);
    EXPECT_TRUE(engine().gamePaused()) << "the game is held behind it";
    const Shot covered = shot();
    ASSERT_TRUE(covered.loaded());
    const auto layout = devices->ads().layout();
    ASSERT_EQ(layout.fullScreen, platform::AdKind::Interstitial);

    tap(adsButton(0, 4));  // a panel button under the ad: the ad takes the tap
    EXPECT_EQ(sdk().fullScreenAd(), platform::AdKind::Interstitial);
    tap(centre(layout.closeButton));
    EXPECT_FALSE(sdk().fullScreenAd());
    EXPECT_FALSE(engine().gamePaused());
    EXPECT_TRUE(log_.contains("Ads", "HandleInterstitialOpened event received"));
    EXPECT_TRUE(log_.contains("Ads", "HandleInterstitialClosed event received"));
    run(0.3);
    EXPECT_TRUE(sdk().interstitialLoaded()) << "the next one loads at once";
    // Where the ad stood, the panel's dark ground is back.
    const glm::vec4 ground{600, 300, 80, 80};
    EXPECT_GT(std::abs(covered.mean(ground).luminance() - shot().mean(ground).luminance()), 0.05f)
        << "the ad was drawn over the panel";
}

// The dialog panel's buttons: W = 1280 / 2 - 20, H = 720 / 5.
constexpr float kW = 620, kH = 144;

TEST_F(ServicesInTheWindow, LongToastStandsInTheLowerHalfOverThePanel) {
    open("DialogTest");
    tap({kW + 20 + kW / 2, 10 + kH / 2});  // Long Toast
    const auto& services = devices->services().layout();
    ASSERT_TRUE(services.toast);
    EXPECT_EQ(services.toast->message, "Test Message");
    const Shot s = shot();
    ASSERT_TRUE(s.loaded());
    const glm::vec4 toast = services.toastBox;
    EXPECT_GT(toast.y, 720.0f / 2.0f) << "in the lower half";
    EXPECT_GT(s.mean({toast.x + 4, toast.y + 4, 40, 10}).luminance(),
              s.mean({toast.x - 30, toast.y + 4, 20, 10}).luminance() + 0.05f)
        << "the toast's box stands out from the ground beside it";
    run(4.0);
    EXPECT_FALSE(devices->services().layout().toast) << "a long toast stands 3.5 s";
}

TEST_F(ServicesInTheWindow, ThreeButtonDialogIsModalAndAnsweredWithEachButton) {
    open("DialogTest");
    const glm::vec2 threeButtons{10 + kW / 2, 2 * kH + 30 + kH / 2};
    for (platform::DialogButton answer :
         {platform::DialogButton::Neutral, platform::DialogButton::Negative,
          platform::DialogButton::Positive}) {
        const std::string name = platform::answerOperation(answer);
        SCOPED_TRACE(name);
        tap(threeButtons);
        const auto dialog = devices->services().layout().dialog;
        ASSERT_TRUE(dialog);
        ASSERT_EQ(dialog->choices.size(), 3u);
        EXPECT_TRUE(devices->services().modal());
        const Shot s = shot();
        ASSERT_TRUE(s.loaded());
        EXPECT_GT(s.mean({dialog->box.x + 8, dialog->box.y + 100, 60, 40}).luminance(), 0.7f)
            << "the dialog's light face over the dark panel";
        EXPECT_LT(s.mean({30, 30, 60, 40}).luminance(), 0.15f) << "the shade over the rest";

        tap({10 + kW / 2, 10 + kH / 2});  // Short Toast, under the shade: the dialog has it
        EXPECT_FALSE(devices->services().layout().toast) << "modal: nothing under it is pressed";
        for (const auto& choice : dialog->choices)
            if (choice.button == answer) tap(centre(choice.box));
        EXPECT_FALSE(devices->services().layout().dialog);
        EXPECT_TRUE(log_.contains("Dialogs", name + " Tag 003"));
        EXPECT_EQ(engine().app().quitRequested(), answer == platform::DialogButton::Positive);
    }
}

}  // namespace
