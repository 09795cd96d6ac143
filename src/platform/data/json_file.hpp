#pragma once
// Data files (levels, vehicles, settings) as JSON. A file that is missing, fails to parse or lacks
// a field gives a SceneDataError naming the file and the JSON path of the fault.

#include <cstddef>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/base/errors.hpp"

namespace platform {

/// The folder of the game's data files: $STUNT_TRIALS_DATA when set, else the source tree's.
std::filesystem::path dataDirectory();

/// The largest data file read: a level, a course or the vehicles are a few dozen KiB.
inline constexpr std::size_t kMaxDataFileBytes = 8u * 1024u * 1024u;

/// Parses `relativePath` under the data folder: a regular file of at most kMaxDataFileBytes
/// (a folder, a pipe or a device is refused, never waited on).
nlohmann::json loadJsonFile(const std::string& relativePath);

/// The SceneDataError for a JSON error in `file`.
SceneDataError jsonFault(const std::string& file, const nlohmann::json::exception& e);

/// Runs `read` on the parsed document; a JSON error inside becomes a SceneDataError that names
/// the file and the path of the fault.
template <class F>
auto readJsonFile(const std::string& relativePath, F&& read) {
    nlohmann::json doc = loadJsonFile(relativePath);
    try {
        return read(doc);
    } catch (const nlohmann::json::exception& e) {
        throw jsonFault(relativePath, e);
    }
}

}  // namespace platform
