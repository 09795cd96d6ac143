/*
 * Puts three buttons on the given panel and binds them to two components made here, each on a
 * scene object of its own. Those objects are created outside the panel, and the buttons reach them
 * through Refs.
 */
#include "scenes/main_menu_services.hpp"

#include "scenes/ui_builder.hpp"
#include "services/share_and_rate.hpp"
#include "services/social_manager.hpp"

namespace game {

using platform::Ref;

void buildMenuServiceButtons(platform::Scene& scene, platform::GameObject& panel) {
    const Ref<Manager> social(scene.createObject("SocialManager").addComponent<Manager>());
    const Ref<ShareAndRate> share(scene.createObject("ShareAndRate").addComponent<ShareAndRate>());
    // Mirrors the corner column on the right.
    auto at = [](float dy) {
        // Positions 80 apart with a height of 60 leave 20 between neighbouring buttons.
        return ui::Place{.anchor = {0.0f, 0.5f}, .offset = {110, dy}, .size = {170, 60}};
    };
    ui::button(scene, &panel, "AchievementsButton", at(0), "TROPHIES")
        .onClick.add(social, "ShowAchievement", &Manager::ShowAchievement);
    ui::button(scene, &panel, "LeaderboardButton", at(80), "SCORES")
        .onClick.add(social, "ShowLeaderBoard", &Manager::ShowLeaderBoard);
    ui::button(scene, &panel, "ShareButton", at(160), "SHARE")
        .onClick.add(share, "OnAndroidTextSharingClick", &ShareAndRate::OnAndroidTextSharingClick);
}

}  // namespace game
