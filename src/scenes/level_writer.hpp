#pragma once
// A level written back as its file: the same format the game reads (level_data.hpp), keys in the
// order a level maker writes them, and only what differs from the defaults (an obstacle's size
// when it is not its kind's, a theme's colours when they are not the clear day's). Reading the
// text back gives the same level: the same fingerprint, the same title, the same medals. The
// editor saves through it, and checks each edit by reading its text back, as a file is read.

#include <string>

#include <nlohmann/json.hpp>

#include "scenes/level_data.hpp"

namespace game {

nlohmann::ordered_json levelToJson(const LevelData& level);

/// The file's text: one key a line at the top, a segment or an obstacle a line below.
std::string levelFileText(const LevelData& level);

}  // namespace game
