#pragma once
// The steps the vehicle's two zone sensors (PlayerTriggerController and PlayerTriger) share: a
// checkpoint zone passed, and the stunt-points crash path.

#include "platform/core/game_object.hpp"

namespace game {

/// A checkpoint zone ("CheckPoint") of course level `level` is entered: the zone goes (it counts
/// once), `count` goes up by one, the run gets 25 s more, and the next zone of the level's record
/// is shown, or its end volume after the last one.
void passCheckpointZone(platform::GameObject& zone, int level, int& count);

/// Seconds a checkpoint zone adds to the course's timer.
inline constexpr float kZoneBonusSeconds = 25.0f;

/// The crash path of the stunt-points sensor: the "Crash" result is stored, the course's results
/// screen shows its crash panel over the course, and the game freezes (time scale 0). No scene
/// is loaded: the results screen's buttons take the player on. It hands the run on (see
/// HudCameraScript::handedOn), and does nothing once the run has been handed on.
void courseCrashPath();

}  // namespace game
