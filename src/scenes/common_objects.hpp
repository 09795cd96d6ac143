#pragma once
// Objects that several scenes carry.

#include "platform/core/scene.hpp"

namespace game {

/// The ads facade's object. Every scene a run can start in carries one, so the facade exists
/// whichever scene opens first; the copies of later scenes remove themselves.
void addAdsFacade(platform::Scene& scene);

}  // namespace game
