#pragma once
// Objects that several scenes carry.

#include "platform/audio/audio_clip.hpp"
#include "platform/core/scene.hpp"

namespace game {

/// The object of the native dialog binding, which the dialog plug-in answers by name.
inline constexpr const char* kDialogBindingObject = "NativeDialogs";

/// What every scene a run can start in carries: the ads facade's object, and before it the
/// native dialog binding's (the facade's toast goes through the binding), so both exist
/// whichever scene opens first and the copies of later scenes remove themselves; and the
/// buttons' click (platform::ButtonSound), one a scene.
void addCommonObjects(platform::Scene& scene);

/// The click every button makes: short and soft, under the screens' own clicks.
platform::ClipRef buttonClickClip();

}  // namespace game
