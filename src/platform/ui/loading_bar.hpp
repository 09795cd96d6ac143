#pragma once
// The loading style every screen hand-over uses: load a scene asynchronously with activation
// allowed, and on this frame and every frame until it is done set the loading bar (0 to 100) to
// its progress. The caller shows its loading panel first. A load that fails (a scene not in the
// build list, data that refuses to build) takes the panel down again, so the player is back on
// the screen they left instead of behind a panel with no way on.

#include <string>

#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"
#include "platform/ui/widgets.hpp"

namespace platform {

/// A sequence for the caller to start on itself.
Sequence loadSceneWithBar(std::string scene, Ref<Slider> bar, Ref<GameObject> panel);

/// Takes `panel` down after the load of `scene` failed, with a line in the log saying so.
void takeDownAfterFailedLoad(const std::string& scene, Ref<GameObject> panel);

}  // namespace platform
