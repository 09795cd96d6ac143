#pragma once
// The level makers' commands:
//
//   stunt-trials level check FILE [--proof PROOF] [--throttle] [--layout]
//     validates the level file, builds it headless and rides its proof (by default the
//     proofs/<name>.input beside the file's folder: data/proofs/level07.input for
//     data/levels/level07.json), printing how the ride ended and the time left. With
//     --throttle it rides holding the throttle alone instead; --layout lists where each segment
//     and obstacle stands. Exit status: 0 when the ride finishes (at the frame its proof's header
//     gives, if it gives one), 1 when it does not, 2 on a bad level or input file.
//
//   stunt-trials level plan FILE [--out PROOF] [--jobs N] [--seed N] [--samples N] [--spacing M]
//     searches for a ride that finishes the level (level_planner.hpp), writes it as its proof,
//     checks the proof in a fresh process and prints its time and the medal times it suggests.
//     Exit status: 0 with a proof written and checked, 1 when no ride was found, 2 on a bad file.

#include "app/command_line.hpp"
#include "scenes/level_data.hpp"

namespace game {

//   stunt-trials pack check FOLDER
//     checks a level pack (level_packs.hpp): its pack file, then every level as level check
//     does, each ridden by its proof in the pack's proofs folder. Exit status: 0 when every level
//     is proven, 1 when a ride does not finish as its proof says, 2 on a bad pack or level file.

/// Runs `level check`, `level plan` or `pack check` as `o` asks; returns the exit status.
int runLevelCommand(const GameOptions& o);

/// Medal times for a level whose proof rides it in `riding` seconds of `limit`: gold a little
/// under the proof, silver a little over, bronze generous, all within the limit.
MedalTimes suggestedMedals(float riding, float limit);

}  // namespace game
