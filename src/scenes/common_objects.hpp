#pragma once
// Objects that several scenes carry.

#include "platform/core/scene.hpp"

namespace game {

/// The object of the native dialog binding, which the dialog plug-in answers by name.
inline constexpr const char* kDialogBindingObject = "NativeDialogs";

/// The ads facade's object, and before it the native dialog binding's (the facade's toast goes
/// through the binding). Every scene a run can start in carries them, so both exist whichever
/// scene opens first; the copies of later scenes remove themselves.
void addAdsFacade(platform::Scene& scene);

}  // namespace game
