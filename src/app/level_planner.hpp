#pragma once
// The level planner: the autopilot searching for a ride that finishes a level, in the
// deterministic headless game. It rides the level stretch by stretch, from waypoint to waypoint
// (every few metres from the start, the finish last): for each stretch it tries many rides in
// the autopilot's rule in varied styles (faster, slower, leaning more, a wheelie, a held lean or
// brake for a moment), keeps the few that get through in the best shape, and goes on from the
// best; when no ride gets through a stretch it goes back and goes on from the next best of the
// stretch before. A ride is tried from the very state the stretch starts in: the planner's
// process forks, and the copy rides on (the same memory, so the same ride as the planner's
// own would be), so nothing is replayed from the start.
//
// What it finds is the keys pressed, frame by frame: it writes them as an input file (the proof),
// which plays the same ride in the game from the level's first frame.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/level_session.hpp"

namespace game {

struct PlanOptions {
    std::filesystem::path levelFile;
    int jobs = 4;                   // rides tried at once
    int samples = 24;               // rides tried per stretch and round
    int rounds = 5;                 // rounds, each wilder, before a stretch is given up
    int keep = 3;                   // rides kept per stretch to go back to
    float spacing = 10.0f;          // metres between waypoints
    std::uint64_t seed = 1;         // the same seed, the same search
    int startFrame = 360;           // the planner rides from the end of the countdown
    std::int64_t maxRides = 60000;  // rides in all before the search gives up
};

struct PlanResult {
    bool found = false;
    std::vector<KeyEvent> events;
    int finishFrame = 0;
    std::int64_t rides = 0;  // how many rides were tried
};

/// Searches for a ride that finishes the level; `progress` gets a line now and then.
PlanResult planLevel(const PlanOptions& options,
                     const std::function<void(const std::string&)>& progress);

/// The proof file's text for `events`: a header saying how to play it and where it finishes,
/// then one line per key event.
std::string proofText(const std::filesystem::path& levelFile, const std::vector<KeyEvent>& events,
                      int finishFrame, float timeLimit);

/// The level file a proof's header says it proves ("level07.json"), if it says.
std::optional<std::string> proofLevelName(const std::filesystem::path& proofFile);

/// The finish frame a proof file's header gives, if any ("# finish: frame 2345, ...").
std::optional<int> proofFinishFrame(const std::filesystem::path& proofFile);

}  // namespace game
