// The menu's top banner stays on screen in every scene after it, in the top right corner, and
// takes the taps that land on it. No button of a ridden level, of a course or of the results
// may sit under it, in the reference window or in a smaller one (where the banner, a fixed size
// in window pixels, covers more of the canvas).

#include <string>
#include <vector>

#include "platform/backend/ad_overlays.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/services/ads_sdk.hpp"
#include "platform/store/progress_store.hpp"
#include "platform/ui/widgets.hpp"
#include "support/test_engine.hpp"

namespace {

class BannerClearance : public testing_support::EngineTest {
  protected:
    BannerClearance() { registerGameScenes(); }

    /// The names of the active buttons of the open scene that the banner covers in a window of
    /// that size.
    std::vector<std::string> coveredButtons(glm::vec2 window) {
        const glm::vec4 banner = platform::backend::bannerBox(platform::ScreenAnchor::TopRight,
                                                              platform::AdSize::banner(), window);
        std::vector<std::string> covered;
        for (const auto& o : engine().scenes().active().objects()) {
            if (!o->activeInHierarchy()) continue;
            const auto* b = o->getComponent<platform::Button>();
            if (!b) continue;
            const glm::vec4 r = b->canvasRect();
            const bool apart = r.x + r.z <= banner.x || banner.x + banner.z <= r.x ||
                               r.y + r.w <= banner.y || banner.y + banner.w <= r.y;
            if (!apart) covered.push_back(o->name);
        }
        return covered;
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
    for (const Case& c : {Case{"Level1", "", 0, 5.0, nullptr}, Case{"Gameplay", "", 1, 1.0, "OK"},
                          Case{"Game Over", "LevelComplete", 0, 1.0, nullptr},
                          Case{"Game Over", "LevelComplete", 1, 1.0, nullptr},
                          Case{"Game Over", "Crash", 0, 1.0, nullptr}}) {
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
    }
    EXPECT_EQ(log_.errors(), 0);
}

}  // namespace
