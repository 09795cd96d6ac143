#pragma once
// How the game wires its engine: the devices that core knows only as interfaces are built here,
// by the app, and passed in.

#include <filesystem>

#include "platform/core/engine.hpp"

namespace game {

/// The engine the game runs in: its progress store (empty: the default one), the null sound
/// device (the desktop swaps in OpenAL once its window is up) and the local ads SDK.
platform::EngineConfig gameEngineConfig(std::filesystem::path storePath);

}  // namespace game
