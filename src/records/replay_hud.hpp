#pragma once
// The bar over a replay being played back: what is playing, where it stands and how fast, and
// the viewer's buttons. Object names (an input file clicks them with `click NAME`):
// "ReplayPauseButton" (PAUSE / PLAY), "ReplaySlowerButton", "ReplayFasterButton",
// "ReplayRestartButton", "ReplayExitButton"; the texts "ReplayStatusText", "ReplayMessageText".
// The keyboard works the bar too: Space pauses and plays, - and + (or =) slow down and speed
// up, R restarts, Escape leaves.

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/widgets.hpp"

namespace game {

class ReplayPlayer;

/// Keeps the bar's texts with the playback.
class ReplayHud : public platform::Behaviour<ReplayHud> {
  public:
    platform::Ref<platform::Text> status, message, pauseCaption;
    void update() override;

    /// The viewer's control a key works ("space", "-", "r", ...), or null for none.
    static void (ReplayPlayer::*controlFor(const std::string& key))();

    /// "REPLAY  Level1  0:12.40 / 0:35.10  1x".
    static std::string statusLine(const std::string& scene, double played, double length,
                                  double speed);
};

/// Adds the bar to the playback's scene, and takes the scene's own pause button away (a replay
/// is paused from its bar).
void buildReplayHud(platform::Scene& scene);

}  // namespace game
