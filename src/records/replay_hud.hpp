#pragma once
// The bar over a replay being played back: what is playing, where it stands and how fast, and
// the viewer's buttons. Object names (an input file clicks them with `click NAME`):
// "ReplayPauseButton" (PAUSE / PLAY), "ReplaySlowerButton", "ReplayFasterButton",
// "ReplayRestartButton", "ReplayExitButton"; the texts "ReplayStatusText", "ReplayMessageText".

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/widgets.hpp"

namespace game {

/// Keeps the bar's texts with the playback.
class ReplayHud : public platform::Behaviour<ReplayHud> {
  public:
    platform::Ref<platform::Text> status, message, pauseCaption;
    void update() override;

    /// "REPLAY  Level1  0:12.40 / 0:35.10  1x".
    static std::string statusLine(const std::string& scene, double played, double length,
                                  double speed);
};

/// Adds the bar to the playback's scene, and takes the scene's own pause button away (a replay
/// is paused from its bar).
void buildReplayHud(platform::Scene& scene);

}  // namespace game
