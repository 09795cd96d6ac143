#pragma once
// What the menu's loading panel says while a level loads: the level's title from its data file
// and a riding tip picked by the level number, so the same level always shows the same tip. Any
// other hand-over behind the panel (between the menu's screens) leaves both lines blank.

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"

namespace platform {
class GameObject;
class Text;
}  // namespace platform

namespace game {

class Levelselection;

/// The riding tip shown while level `number` loads (any number gives one of the tips).
const std::string& ridingTip(int number);

class LoadingCaption : public platform::Behaviour<LoadingCaption> {
  public:
    platform::Ref<Levelselection> levels;
    platform::Ref<platform::Text> levelName;
    platform::Ref<platform::Text> tip;

    void onEnable() override;
    void update() override;

  private:
    void refresh();
    int shownLevel_ = 0;  // whose title is on the panel (0: none)
};

/// Adds the level's name and the tip under the loading panel's bar, and keeps them up to date.
void addLoadingCaption(platform::Scene& scene, platform::GameObject& panel, Levelselection& levels);

}  // namespace game
