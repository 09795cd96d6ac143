#pragma once
// How the game wires its engine: the devices that core knows only as interfaces are built here,
// by the app, and passed in.

#include <filesystem>

#include "platform/core/engine.hpp"

namespace game {

/// The engine the game runs in: its progress store (empty: the default one), the null sound
/// device (the desktop swaps in OpenAL once its window is up), the local ads SDK with the house
/// ads of data/settings.json, and the local outside services: the social game service in
/// social.db beside the store, the clipboard share sheet and our own dialog plug-in.
platform::EngineConfig gameEngineConfig(std::filesystem::path storePath);

/// Where the social game service keeps its data: social.db in the progress store's folder.
std::filesystem::path socialFileBeside(const std::filesystem::path& storePath);

}  // namespace game
