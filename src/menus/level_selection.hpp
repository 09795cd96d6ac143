#pragma once
// Levelselection: the level selection panel of "Mainmenu". One button per numbered level, each
// with a lock image as its first child; every opening opens all fifteen levels. Choosing an open
// level stores "Level" and "CheckPoint" = 0 and loads "Level<n>" behind the loading panel with
// its progress bar; a locked one shows the lock dialog instead. Back returns to the main menu
// after 1 s.

#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"
#include "platform/physics/raycast_hit.hpp"
#include "platform/ui/widgets.hpp"

namespace game {

class Levelselection : public platform::Behaviour<Levelselection> {
  public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    /// Every opening stores this in "UnlockedLevel": all levels are open from the first visit.
    static constexpr int kOpenLevels = 15;
    static constexpr double kBackSeconds = 1.0;

    /// A ray as the pointer casts it (kept with the hit below; the panel does not cast).
    struct Ray {
        glm::vec3 origin{0.0f};
        glm::vec3 direction{0.0f, 0.0f, 1.0f};
    };

    // Scene content, in declaration order.
    platform::ClipRef click;
    std::vector<platform::Ref<platform::Button>> levelButton;  // entry i is level i + 1
    ObjectRef backButton;                                      // not used by the code
    ObjectRef loading;
    ObjectRef scroll;          // not used by the code
    int pageNo = 0;            // set to 1 on opening, not read
    platform::RaycastHit hit;  // not used
    Ray myRay;                 // not used
    int levelNum = 1;
    int unlockLevelNum = 0;
    ObjectRef lockDialog;
    ObjectRef lockDialogOkButton;  // not used by the code
    ObjectRef mainMenuScript;
    ObjectRef mainMenuPanel;
    ObjectRef levelSelectionPanel;
    ObjectRef levelSelectionScript;
    ObjectRef VehicleSelectionpanal, VehicleselectionScript;  // not used
    ObjectRef lvlBg, lvlBg1;                                  // not used
    platform::Ref<platform::Slider> loadingbar;               // 0 to 100
    bool check = false;

    void onEnable() override;
    void update() override;

    // Button operations.
    void LoadLevel(const std::string& levelName);
    /// A level of a pack, by its file: stores "LevelFile" and "CheckPoint" = 0 and loads
    /// "FileLevel" behind the loading panel and its bar. A pack's levels are never locked.
    void LoadLevelFile(const std::string& file);
    void selectlevel();
    void nextButtonFunction();
    void OkButtonClick();
    void BackButton();
    void unlocklevelbutton();
    void unlockLevels(int num);
    void playClickSound();

  private:
    platform::Sequence loadLevelScene(int number);
    platform::Sequence backToMenu();
};

}  // namespace game
