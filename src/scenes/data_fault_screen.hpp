#pragma once
// The screen a scene shows instead of itself when its data files are refused: what is wrong
// (the file and the JSON path, as the log has it) and a way on, so a bad file never leaves the
// player on a loading panel or the splash for good.
//
// Object names a player (or an --input file) presses: "DataErrorBackButton" (to "Mainmenu") or
// "DataErrorQuitButton" (quits the game), on the panel "DataErrorPanel".

#include <string>

#include "platform/base/errors.hpp"
#include "platform/core/scene.hpp"

namespace game {

/// Where the fault screen's one button leads.
enum class FaultExit {
    BackToMenu,  // a level: back to the main menu
    Quit,        // the main menu itself: nothing to go back to
};

/// Fills `scene` with the fault screen: `title`, the error `what` and the button for `exit`.
void buildDataFaultScreen(platform::Scene& scene, const std::string& title, const std::string& what,
                          FaultExit exit);

/// The refusal step of readSceneData: logs it and builds the screen.
void showDataFault(platform::Scene& scene, FaultExit exit, const std::string& what);

/// Runs `read`, which reads the data files `scene` is built from. When one is refused
/// (SceneDataError), logs the scene as refused, fills it with the fault screen instead and
/// returns false; the builder then stops. Other faults go on to the scene manager.
template <class Read>
bool readSceneData(platform::Scene& scene, FaultExit exit, Read&& read) {
    try {
        read();
        return true;
    } catch (const platform::SceneDataError& e) {
        showDataFault(scene, exit, e.what());
        return false;
    }
}

}  // namespace game
