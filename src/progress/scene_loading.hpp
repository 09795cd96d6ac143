#pragma once
// The loading style every screen hand-over uses: load a scene asynchronously with activation
// allowed, and on this frame and every frame until it is done set the loading bar (0 to 100) to
// its progress. The caller shows its loading panel first.

#include <string>

#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"
#include "platform/ui/widgets.hpp"

namespace game {

/// A sequence for the caller to start on itself.
platform::Sequence loadSceneWithBar(std::string scene, platform::Ref<platform::Slider> bar);

}  // namespace game
