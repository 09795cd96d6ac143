#pragma once
// MainMenu: the hub of "Mainmenu". It starts the ads, reveals the play button 4 s after its first
// frame, switches to the garage and the level selection behind a 4-s loading panel, opens the
// store and social links, asks for a rating on every third opening (counted across launches in
// "ShowRateDialog" until "AlreadyRated"), and shows the exit dialog while the back key is held.
//
// It lives on the menu's script object, which also carries the audio source for the click; the
// garage and the level selection show that object again on their way back, which counts as an
// opening.

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"
#include "platform/render/camera.hpp"

namespace game {

class MainMenu : public platform::Behaviour<MainMenu> {
  public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    static constexpr double kPanelSwitchSeconds = 4.0;
    static constexpr double kPlayButtonDelay = 4.0;
    static constexpr int kRateEvery = 3;  // openings between two rate questions

    /// Set by the first visit to the garage in this process; never stored, never cleared. From
    /// the second visit on, going to the garage asks for an interstitial.
    static bool isfirsttimeplay;

    // Scene content, in declaration order.
    platform::Ref<platform::Camera> maincamera;  // taken at creation, not used otherwise
    ObjectRef Loading;
    ObjectRef VehicleSelction;  // the garage panel
    ObjectRef MainMenupanel;
    ObjectRef vehicleselectionscript;
    ObjectRef mainmenuscript;
    platform::ClipRef click;
    ObjectRef exitdialoge;
    ObjectRef GarageDialogue;
    ObjectRef TabPlayBtn;
    ObjectRef MoreApPanel;
    ObjectRef LevelSelectionPanel;
    ObjectRef LevelSelectionScript;
    ObjectRef RateUsDialog;

    void awake() override;
    void start() override;
    void onEnable() override;
    void update() override;

    // Button operations.
    void GotoGarage();
    void MissionModBtn();
    void MenuTabFun();
    void RateUsButton();
    void ShowRateDialog();
    void MoreApssFun();
    void facebook();
    void ExitDialogYesButton();
    void ExitDialogNoButton();
    void playClickSound();

    platform::Sequence BtnPlayWait();

  private:
    platform::Sequence toGarage();
    platform::Sequence toLevelSelection();
    platform::Sequence toMainPanel();
};

}  // namespace game
