// The menu's top banner stays on screen in every scene after it, in the top right corner, and
// takes the taps that land on it. No button of a ridden level, of a course or of the results
// may sit under it, in the reference window or in a smaller one (where the banner, a fixed size
// in window pixels, covers more of the canvas). Nor may two buttons of one screen overlap.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/backend/ad_overlays.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/services/ads_sdk.hpp"
#include "platform/store/progress_store.hpp"
#include "platform/ui/widgets.hpp"
#include "records/replay_library.hpp"
#include "support/test_engine.hpp"

namespace {

class BannerClearance : public testing_support::EngineTest {
  protected:
    BannerClearance() { registerGameScenes(); }

    /// The names of the active widgets of type W (texts: with something written) of the open
    /// scene that the banner covers in a window of that size.
    template <class W>
    std::vector<std::string> covered(glm::vec2 window) {
        const glm::vec4 banner = platform::backend::bannerBox(platform::ScreenAnchor::TopRight,
                                                              platform::AdSize::banner(), window);
        std::vector<std::string> names;
        for (const auto& o : engine().scenes().active().objects()) {
            if (!o->activeInHierarchy()) continue;
            const auto* w = o->getComponent<W>();
            if (!w) continue;
            if constexpr (std::is_same_v<W, platform::Text>)
                if (w->text.find_first_not_of(' ') == std::string::npos) continue;
            glm::vec4 r = w->canvasRect();
            if constexpr (std::is_same_v<W, platform::Text>) {
                // The words, centred in their box: about 0.6 of the size a letter wide.
                const float wide =
                    std::min(r.z, 0.6f * w->fontSize * static_cast<float>(w->text.size()));
                const float high = std::min(r.w, w->fontSize);
                r = {r.x + (r.z - wide) * 0.5f, r.y + (r.w - high) * 0.5f, wide, high};
            }
            const bool apart = r.x + r.z <= banner.x || banner.x + banner.z <= r.x ||
                               r.y + r.w <= banner.y || banner.y + banner.w <= r.y;
            if (!apart) names.push_back(o->name);
        }
        return names;
    }
    std::vector<std::string> coveredButtons(glm::vec2 window) {
        return covered<platform::Button>(window);
    }

    /// "A / B" for each two active buttons of the open scene whose rects overlap.
    std::vector<std::string> overlappingButtons() {
        std::vector<std::pair<std::string, glm::vec4>> buttons;
        for (const auto& o : engine().scenes().active().objects())
            if (const auto* b = o->getComponent<platform::Button>(); b && o->activeInHierarchy())
                buttons.emplace_back(o->name, b->canvasRect());
        std::vector<std::string> overlaps;
        for (std::size_t i = 0; i < buttons.size(); ++i)
            for (std::size_t j = i + 1; j < buttons.size(); ++j) {
                const glm::vec4 a = buttons[i].second, b = buttons[j].second;
                if (a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w)
                    overlaps.push_back(buttons[i].first + " / " + buttons[j].first);
            }
        return overlaps;
    }
};

TEST_F(BannerClearance, NoButtonOfTheRidingScenesOrTheResultsSitsUnderTheBanner) {
    struct Case {
        const char* scene;
        const char* ending;  // "GameOver" for the results screen
        int courseRun;
        double seconds;  // into the scene: past the countdown, the riding buttons shown
        const char* ok;  // the objective's button to press first, if any
    };
    // A kept run: the results show WATCH REPLAY.
    const auto kept = game::ReplayLibrary::beside(store()).lastRun();
    std::filesystem::create_directories(kept.parent_path());
    std::ofstream(kept) << "run";
    for (const Case& c :
         {Case{"Level1", "", 0, 5.0, nullptr}, Case{"Gameplay", "", 1, 1.0, "OK"},
          Case{"Game Over", "LevelComplete", 0, 1.0, nullptr},
          Case{"Game Over", "LevelComplete", 1, 1.0, nullptr},
          Case{"Game Over", "Crash", 0, 1.0, nullptr}, Case{"Game Over", "Crash", 1, 1.0, nullptr},
          Case{"Game Over", "TimeUp", 1, 1.0, nullptr}}) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.ending + " course run " +
                     std::to_string(c.courseRun));
        store().setInt("Level", 1);
        store().setInt("Vehicle", 1);
        store().setInt("CheckPoint", 0);
        store().setInt("CourseRun", c.courseRun);
        if (*c.ending) store().setString("GameOver", c.ending);
        ASSERT_TRUE(engine().scenes().switchNow(c.scene));
        frames(2);
        if (c.ok) press(c.ok);
        seconds(c.seconds);
        for (glm::vec2 window : {glm::vec2{1280, 720}, glm::vec2{960, 540}}) {
            SCOPED_TRACE(window.x);
            EXPECT_EQ(coveredButtons(window), std::vector<std::string>{});
        }
        EXPECT_EQ(overlappingButtons(), std::vector<std::string>{});
        if (std::string(c.scene) == "Game Over") {
            EXPECT_NE(engine().find("WatchReplayButton"), nullptr);
        }
    }
    EXPECT_EQ(log_.errors(), 0);
}

TEST_F(BannerClearance, TheMenusButtonsAndWordsStayClearOfTheBanner) {
    // The banner is up from the main menu on; the garage's savings used to sit under it. Each
    // screen the main menu opens, opened from a fresh menu.
    for (const char* open : {"", "GarageButton", "MissionModeButton", "CourseModeButton",
                             "PlayButton", "SettingsButton", "StatsButton", "QuitButton"}) {
        SCOPED_TRACE(open);
        relaunch(true);
        registerGameScenes();
        ASSERT_TRUE(engine().scenes().switchNow("Mainmenu"));
        seconds(4.1);  // PLAY shows after four seconds
        if (*open) press(open);
        seconds(4.5);  // through the loading panel
        for (glm::vec2 window : {glm::vec2{1280, 720}, glm::vec2{960, 540}}) {
            SCOPED_TRACE(window.x);
            EXPECT_EQ(coveredButtons(window), std::vector<std::string>{});
            EXPECT_EQ(covered<platform::Text>(window), std::vector<std::string>{});
        }
        if (std::string(open) == "GarageButton") {
            ASSERT_NE(engine().find("CashText"), nullptr) << "the garage is open";
        }
    }
}

}  // namespace
